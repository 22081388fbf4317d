// libFuzzer target: whole runs of generated scripts in batch mode, with
// console output kept in memory and no keyboard input. Endless loops end
// at a statement budget; the memory cap is libFuzzer's -rss_limit_mb.
// Scripts naming statements that reach outside the run (see
// fuzz_common.h) are skipped, and the target works in a scratch folder so
// that files a script opens stay there.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/source_map.h"
#include "driver/run.h"
#include "exec/runtime.h"
#include "fuzz_common.h"
#include "platform/platform.h"

namespace {

// Statements one run may execute before it is halted.
constexpr int64_t kStepBudget = 200'000;

void start_once() {
  static bool started = false;
  if (started) return;
  started = true;
  char folder[] = "/tmp/tarvel-fuzz-XXXXXX";
  if (mkdtemp(folder) == nullptr || chdir(folder) != 0) std::abort();
  tarvel::step_limit = kStepBudget;
  tarvel::platform::recording_console_start();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > tarvel::fuzz::kMaxScriptBytes) return -1;
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (tarvel::fuzz::refused(text)) return -1;
  start_once();
  tarvel::SourceMap map;
  (void)tarvel::run_script(text, map, true);
  (void)tarvel::platform::recording_console_take();
  return 0;
}
