#pragma once
// The parse-time tables the declaration statements fill and the executor
// reads: user TYPEs, SUB/FUNCTION definitions and the DATA expressions.
// They are process-wide, emptied at the start of every parse.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ast/expr.h"
#include "ast/stmt.h"
#include "parser/program.h"

namespace tarvel {

// Most fields a TYPE keeps; further fields are parsed and dropped.
inline constexpr int MAX_TYPE_FIELDS = 32;
// Most parameters a SUB or FUNCTION keeps; further ones are parsed and dropped.
inline constexpr int MAX_PROC_PARAMS = 16;

struct TypeField {
  std::string field_name;  // as written; a string field's name ends in "$"
  bool is_string = false;
  std::string default_text;  // "" for a string field, "0" otherwise
};

// One user TYPE.
struct TypeDef {
  std::string name;  // lower-cased
  std::vector<TypeField> fields;  // at most MAX_TYPE_FIELDS

  [[nodiscard]] int32_t field_count() const { return static_cast<int32_t>(fields.size()); }
};

struct ProcParam {
  std::string param_name;  // as written
  bool is_byref = false;
};

// One SUB or FUNCTION. `body` and `labels` are owned and never move, so the
// executor may keep pointers to them for the length of a call.
struct ProcDef {
  std::string name;          // lower-cased
  std::string display_name;  // as written
  bool is_function = false;
  std::vector<ProcParam> params;  // at most MAX_PROC_PARAMS
  std::unique_ptr<Program> body;  // block-matched statements of the body
  std::unique_ptr<LabelTable> labels;  // label as written -> index in body

  [[nodiscard]] int32_t param_count() const { return static_cast<int32_t>(params.size()); }
};

// Entries in definition order with a hashed name index. A second entry of
// the same name is stored but never found (the first one wins).
template <class Def>
struct DefTable {
  std::vector<std::unique_ptr<Def>> entries;
  std::unordered_map<std::string, int32_t> index;  // lower-cased name -> first entry

  [[nodiscard]] int32_t count() const { return static_cast<int32_t>(entries.size()); }
  Def& operator[](int32_t i) { return *entries[static_cast<size_t>(i)]; }
  const Def& operator[](int32_t i) const { return *entries[static_cast<size_t>(i)]; }
  // Appends a finished definition and returns its index.
  int32_t add(std::unique_ptr<Def> def) {
    const auto at = count();
    index.emplace(def->name, at);
    entries.push_back(std::move(def));
    return at;
  }
  // Index of the first entry called `lowered` (already trimmed and
  // lower-cased), or -1.
  [[nodiscard]] int32_t find_lowered(const std::string& lowered) const {
    const auto it = index.find(lowered);
    return it == index.end() ? -1 : it->second;
  }
  void clear() {
    entries.clear();
    index.clear();
  }
  // The entries from `first` on whose name an earlier entry has take that
  // entry's place (and index), so that what was defined again is what is
  // found; the other new entries stay, in order.
  void replace_redefined(int32_t first) {
    std::vector<std::unique_ptr<Def>> added;
    for (int32_t i = first; i < count(); ++i) added.push_back(std::move(entries[static_cast<size_t>(i)]));
    entries.resize(static_cast<size_t>(first));
    index.clear();
    for (int32_t i = 0; i < first; ++i) index.emplace(entries[static_cast<size_t>(i)]->name, i);
    for (std::unique_ptr<Def>& def : added) {
      const int32_t earlier = find_lowered(def->name);
      if (earlier >= 0 && earlier < first) {
        entries[static_cast<size_t>(earlier)] = std::move(def);
      } else {
        add(std::move(def));
      }
    }
  }
};

using TypeTable = DefTable<TypeDef>;
using ProcTable = DefTable<ProcDef>;
// The DATA expressions in source order; evaluated once before the run.
using DataExprList = std::vector<ExprPtr>;

TypeTable& type_table();
ProcTable& proc_table();
DataExprList& data_expr_list();

// Index of the TYPE / procedure with this name (trimmed, any case), or -1.
[[nodiscard]] int32_t find_type(std::string_view name);
[[nodiscard]] int32_t find_proc(std::string_view name);

// Empties the TYPE and procedure tables and the DATA expression list
// (called at the start of every parse).
void reset_parse_tables();

}  // namespace tarvel
