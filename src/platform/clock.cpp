// Delays and the clock.
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "platform/internal.h"
#include "platform/platform.h"

namespace tarvel::platform {

void sleep_ms(int64_t milliseconds) {
  console_flush();  // what was printed before a pause is seen during it
  using namespace std::chrono;
  if (milliseconds <= 0) return;
  // A pause longer than a century is as good as one without end.
  constexpr int64_t kLongestMs = int64_t{100} * 365 * 86400000;
  const auto deadline =
      steady_clock::now() + std::chrono::milliseconds(std::min(milliseconds, kLongestMs));
  for (;;) {
    const int64_t left = duration_cast<std::chrono::milliseconds>(
                             deadline - steady_clock::now() + microseconds(999)).count();
    if (left <= 0) return;
    // Waits of at most a day at a time keep the count within an int.
    const int wait_ms = static_cast<int>(std::min<int64_t>(left, 86400000));
    if (internal::wait_unless_interrupted(nullptr, 0, wait_ms) < 0 && errno == EINTR &&
        interrupt_pending()) {
      return;
    }
  }
}

double clock_seconds() {
  using namespace std::chrono;
  // Wall-clock time, so it can jump when the system clock is set.
  auto since_epoch = duration_cast<microseconds>(system_clock::now().time_since_epoch());
  return static_cast<double>(since_epoch.count()) / 1e6;
}

LocalTime clock_local_time() {
  time_t now = time(nullptr);
  struct tm parts {};
  localtime_r(&now, &parts);
  // tm_year counts from 1900 and tm_mon from 0: 124 and 0 give 2024 and 1.
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
          parts.tm_hour, parts.tm_min, parts.tm_sec};
}

}  // namespace tarvel::platform
