// Terminal modes and the process's start and end: key mode for raw key
// reads, and the restoring of the terminal (modes and colours) on every way
// out of the process, including Ctrl+C.
#include <poll.h>
#include <pthread.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "platform/internal.h"
#include "platform/platform.h"

namespace tarvel::platform {
namespace {

// Exit status after Ctrl+C, as shells report a process ended by SIGINT.
constexpr int kInterruptExitStatus = 128 + SIGINT;

struct termios saved_modes;
bool have_saved_modes = false;
volatile sig_atomic_t key_mode_on = 0;
volatile sig_atomic_t window_changed = 1;
bool handlers_installed = false;
bool exit_hook_registered = false;
void (*interrupt_cleanup)() = nullptr;
// While catching, Ctrl+C is only noted here.
volatile sig_atomic_t interrupts_caught = 0;
volatile sig_atomic_t interrupt_pressed = 0;

// Async-signal-safe: tcsetattr is.
void restore_modes() {
  if (!key_mode_on) return;
  tcsetattr(STDIN_FILENO, TCSANOW, &saved_modes);
  key_mode_on = 0;
}

void restore_terminal(bool end_line) {
  internal::emergency_flush_and_reset(end_line);
  restore_modes();
}

void on_exit() { restore_terminal(false); }

// Ctrl+C (and SIGTERM, SIGHUP, SIGQUIT, and SIGPIPE when the reader of
// standard output has gone, as in `tarvel x.tvs | head`): let the
// interpreter close its files, so what PRINT # wrote is on disk, put the
// terminal back and end at once with the status a shell shows for that
// signal (SIGQUIT without its core dump). A second signal meanwhile (the
// terminal reset may meet the broken pipe again) ends with the first one's
// status.
volatile sig_atomic_t ending_signal = 0;

[[noreturn]] void end_by_signal(int signal_number) {
  if (ending_signal == 0) {
    ending_signal = signal_number;
    if (interrupt_cleanup != nullptr) interrupt_cleanup();
    restore_terminal(true);
  }
  _exit(ending_signal == SIGINT ? kInterruptExitStatus : 128 + ending_signal);
}

// Ctrl+C while an interactive entry runs only stops that entry.
void on_interrupt(int signal_number) {
  if (signal_number == SIGINT && interrupts_caught) {
    interrupt_pressed = 1;
    return;
  }
  end_by_signal(signal_number);
}

void on_window_change(int) { window_changed = 1; }

void install_handler(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  sigaction(signal_number, nullptr, &action);
  if (action.sa_handler == SIG_IGN) return;  // e.g. started in the background with nohup
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal_number, &action, nullptr);
}

}  // namespace

void internal::ensure_exit_hook() {
  if (exit_hook_registered) return;
  exit_hook_registered = true;
  std::atexit(on_exit);
}

void init() {
  internal::ensure_exit_hook();
  if (handlers_installed) return;
  install_handler(SIGINT, on_interrupt);
  install_handler(SIGTERM, on_interrupt);
  install_handler(SIGHUP, on_interrupt);
  install_handler(SIGQUIT, on_interrupt);
  install_handler(SIGPIPE, on_interrupt);
  install_handler(SIGWINCH, on_window_change);
  handlers_installed = true;
}

void exit_process(int code) {
  console_flush();
  restore_terminal(false);
  std::exit(code);
}

void set_interrupt_cleanup(void (*cleanup)()) { interrupt_cleanup = cleanup; }

void interrupt_catch(bool on) {
  interrupt_pressed = 0;
  interrupts_caught = on ? 1 : 0;
}

bool interrupt_pending() { return interrupt_pressed != 0; }

bool internal::catching_interrupts() { return interrupts_caught != 0; }

// Ctrl+C is blocked while its flag is looked at and unblocked only inside
// the wait (ppoll does both at once), so none falls between look and wait.
int internal::wait_unless_interrupted(struct pollfd* requests, unsigned long count,
                                      int timeout_ms) {
  sigset_t interrupt_only, previous;
  sigemptyset(&interrupt_only);
  sigaddset(&interrupt_only, SIGINT);
  pthread_sigmask(SIG_BLOCK, &interrupt_only, &previous);
  int ready = -1;
  int wait_errno = EINTR;
  if (interrupt_pressed == 0) {
    struct timespec timeout {
      timeout_ms / 1000, static_cast<long>(timeout_ms % 1000) * 1000000L
    };
    ready = ppoll(requests, static_cast<nfds_t>(count), timeout_ms < 0 ? nullptr : &timeout,
                  &previous);
    wait_errno = errno;
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  errno = wait_errno;
  return ready;
}

bool interrupt_take() {
  const bool pressed = interrupt_pressed != 0;
  interrupt_pressed = 0;
  return pressed;
}

void internal::end_after_broken_pipe() { end_by_signal(SIGPIPE); }

void internal::enter_key_mode() {
  if (key_mode_on || !keyboard_is_terminal()) return;
  if (!have_saved_modes) {
    if (tcgetattr(STDIN_FILENO, &saved_modes) != 0) return;
    have_saved_modes = true;
  }
  struct termios modes = saved_modes;
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL);  // Enter arrives as 13
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &modes) == 0) key_mode_on = 1;
}

bool internal::leave_key_mode() {
  bool was_on = key_mode_on != 0;
  restore_modes();
  return was_on;
}

bool internal::width_may_have_changed() {
  if (!handlers_installed) return true;  // no notice of changes: ask each time
  if (!window_changed) return false;
  window_changed = 0;
  return true;
}

}  // namespace tarvel::platform
