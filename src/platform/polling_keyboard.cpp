/*
 * Forwards each call to the wrapped keyboard, adding a poll that does not wait to peek_key alone.
 */
#include "platform/polling_keyboard.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace kithly::platform {

PollingKeyboard::PollingKeyboard(Keyboard& keys) : keys_(keys) {
  // Nothing is written to the pipe, and its open write end prevents a hang-up; poll ignores a
  // descriptor of -1.
  if (pipe2(input_, O_CLOEXEC | O_NONBLOCK) != 0) input_[0] = input_[1] = -1;
}

PollingKeyboard::~PollingKeyboard() {
  for (int fd : input_) {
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
  pollfd input{input_[0], POLLIN, 0};
  ::poll(&input, 1, 0);
}

}  // namespace kithly::platform
