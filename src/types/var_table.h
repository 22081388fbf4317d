#pragma once
// VarTable: the text-to-text hash map behind every dictionary (its keys
// and storage texts) and the declaration tables of scalar variables: the
// TYPE of a record variable, the AS STRING flag and the INTEGER/LONG type
// of a name (eval/variable_store.h). Scalar variables themselves, labels
// and DATA labels are kept elsewhere.
//
// Open addressing with linear probing over 32-bit FNV-1a buckets. The probe
// order, the growth point and the order of re-insertion on growth are part
// of the language: DKEYS lists a dictionary's keys in slot order, so those
// must stay exactly as they are.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel {

// Slots of a new table; the table doubles from here.
inline constexpr int32_t VAR_TABLE_INITIAL_CAPACITY = 64;
// Growth happens before a set when count * 10 >= capacity * 7 (70 % load),
// which keeps at least 30 % of the slots free so every probe ends.
inline constexpr int32_t VAR_TABLE_LOAD_NUMERATOR = 7;
inline constexpr int32_t VAR_TABLE_LOAD_DENOMINATOR = 10;

// The published 32-bit FNV-1a hash of the key's bytes (offset basis
// 2166136261, prime 16777619, XOR before multiply).
uint32_t fnv1a_hash(std::string_view key);

struct VarEntry {
  std::string key;
  std::string value;
  bool used = false;
};

class VarTable {
 public:
  VarTable();

  // Inserts or replaces. Grows first when the load test says so, even when
  // the key is already present.
  void set(std::string_view key, std::string_view value);
  // The value under key, or nullptr when absent. The pointer stays valid
  // until the next set, remove or clear.
  const std::string* find(std::string_view key) const;
  // The value under key, or the empty text when absent (same lifetime rule).
  std::string_view get(std::string_view key) const;
  bool contains(std::string_view key) const;
  // Removes key: the slot is cleared and every used slot after it, up to
  // the first free one, is cleared and set again through set(). Returns
  // whether the key was present.
  bool remove(std::string_view key);
  // Drops every entry and returns to the initial capacity.
  void clear();

  int32_t count() const { return count_; }
  int32_t capacity() const { return static_cast<int32_t>(slots_.size()); }
  // All slots in slot order; unused ones have used == false.
  const std::vector<VarEntry>& slots() const { return slots_; }

  // Calls f(key, value) for every used slot in slot order.
  template <class F>
  void for_each(F&& f) const {
    for (const VarEntry& e : slots_)
      if (e.used) f(std::string_view(e.key), std::string_view(e.value));
  }

 private:
  // Slot holding key, or -1 when absent.
  int64_t slot_of(std::string_view key) const;
  // Doubles the capacity, re-inserting the old entries in slot order.
  void grow();

  std::vector<VarEntry> slots_;
  int32_t count_ = 0;
};

}  // namespace tarvel
