// ppoll, which Emscripten's C library lacks. No signal arrives in a
// WebAssembly run, so the signal mask to wait with changes nothing and poll
// does the wait.
#include <poll.h>
#include <signal.h>
#include <time.h>

extern "C" int ppoll(struct pollfd* requests, nfds_t count, const struct timespec* timeout,
                     const sigset_t*) {
  const int timeout_ms =
      timeout == nullptr ? -1 : static_cast<int>(timeout->tv_sec * 1000 + timeout->tv_nsec / 1000000);
  return poll(requests, count, timeout_ms);
}
