#include "platform/mapped_copy.h"

#include <setjmp.h>
#include <signal.h>

#include <csignal>
#include <cstring>

namespace kithly::platform::mapped_copy {
namespace {

// Read by the handler: plain data only, and volatile so that the copy cannot be moved out
// from between its stores. One copy at a time per thread.
thread_local sigjmp_buf* volatile t_copying = nullptr;
struct sigaction g_previous {};
bool g_installed = false;

void on_bus(int signal_number, siginfo_t* info, void* context) {
  recover(signal_number);
  if ((g_previous.sa_flags & SA_SIGINFO) != 0 && g_previous.sa_sigaction != nullptr) {
    g_previous.sa_sigaction(signal_number, info, context);
    return;
  }
  if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN &&
      g_previous.sa_handler != nullptr) {
    g_previous.sa_handler(signal_number);
    return;
  }
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

}  // namespace

void install() {
  if (g_installed) return;
  g_installed = true;
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  // Not deferred, so that leaving the handler by a jump leaves SIGBUS unblocked without
  // the cost of saving the signal mask at every copy.
  action.sa_flags = SA_SIGINFO | SA_NODEFER;
  action.sa_sigaction = on_bus;
  sigaction(SIGBUS, &action, &g_previous);
}

bool copy(void* to, const void* from, std::size_t size) {
  sigjmp_buf here;
  if (sigsetjmp(here, 0) != 0) {
    t_copying = nullptr;
    return false;
  }
  t_copying = &here;
  std::memcpy(to, from, size);
  t_copying = nullptr;
  return true;
}

void recover(int signal_number) {
  if (signal_number != SIGBUS || t_copying == nullptr) return;
  siglongjmp(*t_copying, 1);
}

}  // namespace kithly::platform::mapped_copy
