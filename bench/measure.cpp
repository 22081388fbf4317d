// Runs a command and writes its CPU time (user + system, in seconds, to the
// microsecond) and its peak resident memory (KB) to a file:
//
//   measure STAT_FILE COMMAND [ARG...]
//
// The command keeps this process's standard streams and only its own use is
// counted (wait4 on it). This process stays small, so the peak the kernel
// keeps from before the command's exec is far below any interpreter's.
// The exit status is the command's.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: measure STAT_FILE COMMAND [ARG...]\n");
    return 2;
  }
  const pid_t pid = fork();
  if (pid < 0) return 127;
  if (pid == 0) {
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) < 0) return 127;
  std::FILE* out = std::fopen(argv[1], "w");
  if (!out) return 127;
  const double seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  std::fprintf(out, "%.6f %ld\n", seconds, usage.ru_maxrss);
  std::fclose(out);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
