#pragma once

#include <optional>

#include "platform/platform.h"

// A keyboard that takes its keys from another and costs, at every look, what a look at the
// terminal costs: one poll of the input that finds nothing (the terminal library's own, which
// answers before any read). For timing the procedures on a headless platform as they run on
// a terminal.
namespace kithly::platform {

class PollingKeyboard : public Keyboard {
 public:
  explicit PollingKeyboard(Keyboard& keys);
  ~PollingKeyboard() override;
  PollingKeyboard(const PollingKeyboard&) = delete;
  PollingKeyboard& operator=(const PollingKeyboard&) = delete;

  int read_key() override;
  std::optional<int> peek_key() override;
  bool wait_for_key(int hundredths) override;

 private:
  void look();

  Keyboard& keys_;
  int input_[2] = {-1, -1};
};

}  // namespace kithly::platform
