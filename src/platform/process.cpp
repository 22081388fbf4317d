// Starting external programs (PLAYSOUND's players, for example), and where
// the process's own stack ends.
#include <fcntl.h>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#ifdef __EMSCRIPTEN__
#include <emscripten/stack.h>
#endif

#include "platform/internal.h"
#include "platform/platform.h"

namespace tarvel::platform {
namespace {

// Exit status of a child whose program could not be started.
constexpr int kExecFailedStatus = 127;

int wait_for(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// In the child: start the program, or report the failure through the pipe.
[[noreturn]] void start_child(const std::vector<std::string>& argv, int report_fd) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  int error = errno;
  ssize_t ignored = ::write(report_fd, &error, sizeof error);
  (void)ignored;
  _exit(kExecFailedStatus);
}

}  // namespace

uintptr_t stack_floor_address() {
#ifdef __EMSCRIPTEN__
  // WebAssembly: the C stack is a region of linear memory whose end the
  // runtime knows; the thread attributes do not describe it.
  return emscripten_stack_get_end();
#else
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return 0;
  void* low = nullptr;
  size_t size = 0;
  const bool known = pthread_attr_getstack(&attr, &low, &size) == 0;
  pthread_attr_destroy(&attr);
  return known ? reinterpret_cast<uintptr_t>(low) : 0;
#endif
}

int run_program(const std::vector<std::string>& argv) {
  if (argv.empty() || argv[0].empty()) return -1;
  console_flush();
  // A pipe closed on exec tells whether the program started.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return -1;
  bool was_key_mode = internal::leave_key_mode();  // the program gets a normal terminal
  pid_t child = fork();
  if (child == 0) {
    ::close(report[0]);
    start_child(argv, report[1]);
  }
  ::close(report[1]);
  int result = -1;
  if (child > 0) {
    int error = 0;
    ssize_t n;
    do {
      n = ::read(report[0], &error, sizeof error);
    } while (n < 0 && errno == EINTR);
    int status = wait_for(child);
    result = n > 0 ? -1 : status;
  }
  ::close(report[0]);
  if (was_key_mode) internal::enter_key_mode();
  return result;
}

}  // namespace tarvel::platform
