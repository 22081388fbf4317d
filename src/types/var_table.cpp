#include "types/var_table.h"

namespace tarvel {

namespace {

constexpr uint32_t FNV_OFFSET_BASIS = 2166136261u;
constexpr uint32_t FNV_PRIME = 16777619u;

bool needs_growth(int32_t count, int32_t capacity) {
  return int64_t{count} * VAR_TABLE_LOAD_DENOMINATOR >= int64_t{capacity} * VAR_TABLE_LOAD_NUMERATOR;
}

}  // namespace

uint32_t fnv1a_hash(std::string_view key) {
  uint32_t h = FNV_OFFSET_BASIS;
  for (char c : key) {
    h ^= static_cast<unsigned char>(c);
    h *= FNV_PRIME;
  }
  return h;
}

VarTable::VarTable() : slots_(VAR_TABLE_INITIAL_CAPACITY) {}

// set: grow when count * 10 >= capacity * 7 (checked before every set),
// then probe from the key's bucket to an equal key or the first free slot.
void VarTable::set(std::string_view key, std::string_view value) {
  if (needs_growth(count_, capacity())) grow();
  const size_t cap = slots_.size();
  size_t slot = fnv1a_hash(key) % cap;
  while (slots_[slot].used) {
    if (slots_[slot].key == key) {
      slots_[slot].value.assign(value);
      return;
    }
    slot = (slot + 1) % cap;
  }
  VarEntry& e = slots_[slot];
  e.key.assign(key);
  e.value.assign(value);
  e.used = true;
  ++count_;
}

// grow: double the capacity and re-insert the old entries in slot order.
void VarTable::grow() {
  std::vector<VarEntry> old(slots_.size() * 2);
  old.swap(slots_);
  const size_t cap = slots_.size();
  for (VarEntry& e : old) {
    if (!e.used) continue;
    size_t slot = fnv1a_hash(e.key) % cap;
    while (slots_[slot].used) slot = (slot + 1) % cap;
    slots_[slot] = std::move(e);
  }
}

// Probe from the key's bucket; a free slot or a full round ends the search.
int64_t VarTable::slot_of(std::string_view key) const {
  const size_t cap = slots_.size();
  if (cap == 0) return -1;
  const size_t start = fnv1a_hash(key) % cap;
  size_t slot = start;
  while (slots_[slot].used) {
    if (slots_[slot].key == key) return static_cast<int64_t>(slot);
    slot = (slot + 1) % cap;
    if (slot == start) break;
  }
  return -1;
}

const std::string* VarTable::find(std::string_view key) const {
  int64_t slot = slot_of(key);
  return slot < 0 ? nullptr : &slots_[static_cast<size_t>(slot)].value;
}

std::string_view VarTable::get(std::string_view key) const {
  const std::string* v = find(key);
  return v ? std::string_view(*v) : std::string_view();
}

bool VarTable::contains(std::string_view key) const { return slot_of(key) >= 0; }

// remove: clear the key's slot, then take every following used slot out
// and set it again, so no later member of the probe run becomes unreachable.
bool VarTable::remove(std::string_view key) {
  if (count_ == 0) return false;
  int64_t found = slot_of(key);
  if (found < 0) return false;
  const size_t cap = slots_.size();
  size_t slot = static_cast<size_t>(found);
  slots_[slot] = VarEntry{};
  --count_;
  for (slot = (slot + 1) % cap; slots_[slot].used; slot = (slot + 1) % cap) {
    VarEntry moved = std::move(slots_[slot]);
    slots_[slot] = VarEntry{};
    --count_;
    set(moved.key, moved.value);
  }
  return true;
}

void VarTable::clear() {
  slots_.assign(VAR_TABLE_INITIAL_CAPACITY, VarEntry{});
  count_ = 0;
}

}  // namespace tarvel
