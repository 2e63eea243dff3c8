#pragma once

#include <chrono>
#include <functional>

#include "platform/platform.h"

namespace kithly::platform {

// Tones as a square wave on the default ALSA device. When no sound device opens, the
// terminal bell rings instead (once for a run of tones without a pause); either way the
// tone takes its whole length.
class AlsaSpeaker : public Speaker {
 public:
  explicit AlsaSpeaker(std::function<void()> bell) : bell_(std::move(bell)) {}
  ~AlsaSpeaker() override;
  AlsaSpeaker(const AlsaSpeaker&) = delete;
  AlsaSpeaker& operator=(const AlsaSpeaker&) = delete;

  void tone(int hertz, int milliseconds) override;

 private:
  bool open_device();
  bool play(int hertz, int milliseconds);
  void close_device();

  std::function<void()> bell_;
  void* pcm_ = nullptr;  // snd_pcm_t
  bool tried_ = false;
  std::chrono::steady_clock::time_point last_end_{};
};

}  // namespace kithly::platform
