/*
 * Connects signals to the terminal's state through plain globals shared by the handlers and the
 * normal code. A stop signal sets flags and writes a byte to a pipe, so that a wait on wake_fd()
 * ends and the program can finish by itself. A crash signal sends the bytes kept by arm(), sets
 * the modes kept by remember_modes() and raises the signal again with its default action.
 */
#include "platform/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/mapped_copy.h"

namespace kithly::platform::terminal_signals {
namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGHUP, SIGINT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

// Read by the handlers: plain data only.
char g_restore[1024];
std::size_t g_restore_length = 0;
termios g_saved_modes;
bool g_modes_remembered = false;
volatile sig_atomic_t g_armed = 0;
volatile sig_atomic_t g_stop = 0;
volatile sig_atomic_t g_lost = 0;
int g_wake[2] = {-1, -1};
bool g_installed = false;

void restore_terminal() {
  if (!g_armed) return;
  // Cleared before the work, so that a second fault during the restore does not start it over.
  g_armed = 0;
  std::size_t done = 0;
  while (done < g_restore_length) {
    const ssize_t n = write(STDOUT_FILENO, g_restore + done, g_restore_length - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (g_modes_remembered) tcsetattr(STDIN_FILENO, TCSADRAIN, &g_saved_modes);
}

void on_stop(int signal_number) {
  // The interrupted code may be about to read errno, which write() can change.
  const int saved_errno = errno;
  g_stop = 1;
  if (signal_number == SIGHUP) g_lost = 1;
  if (g_wake[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = write(g_wake[1], &byte, 1);
  }
  errno = saved_errno;
}

void on_crash(int signal_number) {
  mapped_copy::recover(signal_number);
  restore_terminal();
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

void block_signals(sigset_t& old) {
  sigset_t all;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &old);
}

}  // namespace

void install() {
  if (g_installed) return;
  g_installed = true;
  // Without a pipe both ends are -1: on_stop then skips the write, and only the flags tell of the
  // stop.
  if (pipe2(g_wake, O_CLOEXEC | O_NONBLOCK) != 0) g_wake[0] = g_wake[1] = -1;
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = on_stop;
  for (int s : kStopSignals) sigaction(s, &action, nullptr);
  // Not deferred, so that a fault caught inside a mapped copy leaves SIGBUS unblocked.
  action.sa_flags = SA_NODEFER;
  action.sa_handler = on_crash;
  for (int s : kCrashSignals) sigaction(s, &action, nullptr);
}

void arm(std::string_view restore_bytes) {
  sigset_t old;
  // A handler running between the next lines would send a new length with old or half-copied
  // bytes.
  block_signals(old);
  g_restore_length = std::min(restore_bytes.size(), sizeof g_restore);
  std::memcpy(g_restore, restore_bytes.data(), g_restore_length);
  g_armed = 1;
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

void remember_modes() {
  g_modes_remembered = tcgetattr(STDIN_FILENO, &g_saved_modes) == 0;
}

void disarm() {
  g_armed = 0;
}

bool stop_requested() {
  return g_stop != 0;
}

bool terminal_lost() {
  return g_lost != 0;
}

void note_terminal_lost() {
  g_lost = 1;
  g_stop = 1;
}

int wake_fd() {
  return g_wake[0];
}

}  // namespace kithly::platform::terminal_signals
