// DIM ... AS: a scalar of a built-in type, a record, or an array of
// records.
#include <string>
#include <string_view>

#include "base/ascii.h"
#include "eval/variables.h"
#include "exec/assign_targets.h"
#include "exec/exec_assign.h"
#include "exec/runtime.h"
#include "parser/parse_tables.h"
#include "parser/parser.h"
#include "types/array_table.h"

namespace tarvel {

namespace {

// Prefix of the type names DIM ... AS gives the built-in types.
constexpr std::string_view kPrimitivePrefix = "__prim_";

}  // namespace

// DIM v AS type | DIM a(l TO u) AS usertype
bool exec_dim_as(const DimAsStmt& s) {
  const std::string name(trim_spaces(s.var_name));
  if (s.type_name.starts_with(kPrimitivePrefix)) {
    const VarSlot slot = var_slot(name);
    if (s.type_name.substr(kPrimitivePrefix.size()) == "string") {
      set_string_flag(name);
      var_set_text(slot, "");
    } else {
      const std::string_view word = std::string_view(s.type_name).substr(kPrimitivePrefix.size());
      if (word == "integer" || word == "long") set_whole_type(name, word == "integer" ? "INTEGER" : "LONG");
      var_set_text(slot, "0");
    }
    return false;
  }
  const int32_t t = find_type(s.type_name);
  if (t < 0) return runtime_error("Runtime error: Unknown TYPE: ", s.type_name);
  set_record_type(name, s.type_name);
  const TypeDef& type = type_table()[t];
  if (s.is_array) {
    const int32_t lb = s.lower1 ? floor_of(s.lower1.get()) : 0;
    const int32_t ub = floor_of(s.upper1.get());
    for (const TypeField& f : type.fields)
      (void)dim_array(exec_state().arrays, name + "." + f.field_name, 1, lb, ub);
    return false;
  }
  for (const TypeField& f : type.fields) var_set_text(var_slot(name + "." + f.field_name), f.default_text);
  return false;
}

}  // namespace tarvel
