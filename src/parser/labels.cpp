// Label tables and the parse-time label state.

#include "parser/program.h"

namespace tarvel {
namespace {

// Non-owning, and null until a table is set; parse_procedure points it at a ProcDef's labels only
// while parsing that body.
LabelTable* g_current_labels = nullptr;
DataLabelTable g_data_labels;

}  // namespace

void LabelTable::set(std::string_view label, int32_t index) {
  auto it = entries.find(label);
  if (it != entries.end()) {
    // A repeated label keeps its last index: setting 3, then 7, leaves 7.
    it->second = index;
    return;
  }
  entries.emplace(std::string(label), index);
}

std::optional<int32_t> LabelTable::find(std::string_view label) const {
  auto it = entries.find(label);
  if (it == entries.end()) return std::nullopt;
  return it->second;
}

LabelTable* current_label_table() { return g_current_labels; }
// Returns no previous table, so save current_label_table() first to restore it after nesting.
void set_current_label_table(LabelTable* table) { g_current_labels = table; }

DataLabelTable& data_label_table() { return g_data_labels; }

}  // namespace tarvel
