// libFuzzer target: any bytes through the lexer and the parser. Nothing
// runs; the parse must end with statements or counted syntax errors,
// never with a crash, a leak or undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_common.h"
#include "lexer/lexer.h"
#include "parser/parse_tables.h"
#include "parser/parser.h"
#include "platform/platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > tarvel::fuzz::kMaxScriptBytes) return -1;
  static bool started = false;
  if (!started) {
    tarvel::platform::recording_console_start();  // syntax-error lines stay in memory
    started = true;
  }
  const std::string text(reinterpret_cast<const char*>(data), size);
  const tarvel::TokenList tokens = tarvel::tokenize(text);
  tarvel::LabelTable labels;
  std::unique_ptr<tarvel::Program> program = tarvel::parse_program(tokens, labels);
  program.reset();
  tarvel::data_expr_list().clear();
  (void)tarvel::platform::recording_console_take();
  return 0;
}
