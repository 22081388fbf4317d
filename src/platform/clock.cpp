// Delays and the clock.
#include <time.h>

#include <cerrno>
#include <chrono>

#include "platform/platform.h"

namespace tarvel::platform {

void sleep_ms(int64_t milliseconds) {
  console_flush();  // what was printed before a pause is seen during it
  if (milliseconds <= 0) return;
  struct timespec left {};
  left.tv_sec = static_cast<time_t>(milliseconds / 1000);
  left.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
  while (nanosleep(&left, &left) != 0 && errno == EINTR && !interrupt_pending()) {
  }
}

double clock_seconds() {
  using namespace std::chrono;
  auto since_epoch = duration_cast<microseconds>(system_clock::now().time_since_epoch());
  return static_cast<double>(since_epoch.count()) / 1e6;
}

LocalTime clock_local_time() {
  time_t now = time(nullptr);
  struct tm parts {};
  localtime_r(&now, &parts);
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
          parts.tm_hour, parts.tm_min, parts.tm_sec};
}

}  // namespace tarvel::platform
