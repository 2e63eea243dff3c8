#include "platform/polling_keyboard.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace kithly::platform {

PollingKeyboard::PollingKeyboard(Keyboard& keys) : keys_(keys) {
  if (pipe2(input_, O_CLOEXEC | O_NONBLOCK) != 0) input_[0] = input_[1] = -1;
  if (pipe2(stop_, O_CLOEXEC | O_NONBLOCK) != 0) stop_[0] = stop_[1] = -1;
}

PollingKeyboard::~PollingKeyboard() {
  for (int fd : {input_[0], input_[1], stop_[0], stop_[1]}) {
    if (fd >= 0) ::close(fd);
  }
}

int PollingKeyboard::read_key() {
  return keys_.read_key();
}

std::optional<int> PollingKeyboard::peek_key() {
  look();
  return keys_.peek_key();
}

bool PollingKeyboard::wait_for_key(int hundredths) {
  return keys_.wait_for_key(hundredths);
}

void PollingKeyboard::look() {
  unsigned char byte = 0;
  [[maybe_unused]] const ssize_t n = ::read(input_[0], &byte, 1);
  pollfd fds[2] = {{input_[0], POLLIN, 0}, {stop_[0], POLLIN, 0}};
  ::poll(fds, 2, 0);
}

}  // namespace kithly::platform
