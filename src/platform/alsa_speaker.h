#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/platform.h"

namespace kithly::platform {

// Tones as a square wave on the default ALSA device. When no sound device opens, the
// terminal bell rings instead (once for a run of tones without a pause); either way a tone
// takes its whole length. An alert tone plays on a thread of its own, or rings the bell,
// and the caller goes on at once.
class AlsaSpeaker : public Speaker {
 public:
  explicit AlsaSpeaker(std::function<void()> bell) : bell_(std::move(bell)) {}
  ~AlsaSpeaker() override;
  AlsaSpeaker(const AlsaSpeaker&) = delete;
  AlsaSpeaker& operator=(const AlsaSpeaker&) = delete;

  void tone(int hertz, int milliseconds) override;
  void alert_tone(int hertz, int milliseconds) override;

 private:
  // The device is used under device_mutex_ only.
  bool open_device();
  bool play(int hertz, int milliseconds);
  void close_device();
  // Waits for an alert tone still playing.
  void finish_alert();

  std::function<void()> bell_;
  std::mutex device_mutex_;
  void* pcm_ = nullptr;  // snd_pcm_t
  bool tried_ = false;
  std::chrono::steady_clock::time_point last_end_{};
  std::chrono::steady_clock::time_point alert_ends_{};
  std::thread alert_player_;
};

}  // namespace kithly::platform
