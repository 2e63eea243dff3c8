/*
 * Plays square-wave tones on ALSA's default device and rings the bell callback when the device
 * cannot be used. tone() holds its caller until the sound is over, while alert_tone() leaves the
 * playing to a thread. Both open and use the device under device_mutex_, and each joins an earlier
 * alert thread before it plays, so sounds follow one another.
 */
#include "platform/alsa_speaker.h"

#include <alsa/asoundlib.h>

#include <thread>
#include <vector>

namespace kithly::platform {
namespace {

constexpr unsigned kRate = 48000;
constexpr unsigned kLatencyUs = 50'000;
constexpr std::int16_t kAmplitude = 6000;
// Tones closer together than this count as one run: the bell rings once for them.
constexpr auto kRunGap = std::chrono::milliseconds(100);

snd_pcm_t* as_pcm(void* p) {
  return static_cast<snd_pcm_t*>(p);
}

// ALSA's own messages would land on the program's screen.
void quiet(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

AlsaSpeaker::~AlsaSpeaker() {
  finish_alert();
  close_device();
}

void AlsaSpeaker::finish_alert() {
  if (alert_player_.joinable()) alert_player_.join();
}

bool AlsaSpeaker::open_device() {
  if (tried_) return pcm_ != nullptr;
  // Set before the attempt, so opening is tried once only. After a failure, or once close_device()
  // has run, later sounds go to the bell.
  tried_ = true;
  snd_lib_error_set_handler(quiet);
  snd_pcm_t* pcm = nullptr;
  // Opened without waiting, so a busy device falls back to the bell at once.
  if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return false;
  // Back to blocking mode, so that writes wait for room in the buffer.
  if (snd_pcm_nonblock(pcm, 0) < 0 ||
      snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kRate, 1,
                         kLatencyUs) < 0) {
    snd_pcm_close(pcm);
    return false;
  }
  pcm_ = pcm;
  return true;
}

void AlsaSpeaker::close_device() {
  if (pcm_ != nullptr) snd_pcm_close(as_pcm(pcm_));
  pcm_ = nullptr;
}

bool AlsaSpeaker::play(int hertz, int milliseconds) {
  snd_pcm_t* pcm = as_pcm(pcm_);
  const std::size_t frames = static_cast<std::size_t>(kRate) * milliseconds / 1000;
  std::vector<std::int16_t> samples(frames);
  // Kept as a fraction so the pitch stays true: 1000 Hz gives 24 samples high and 24 low, 440 Hz
  // about 54.5 each. Below one sample, above 24000 Hz, the result is silence.
  const double half_period = hertz > 0 ? kRate / (2.0 * hertz) : 0;
  for (std::size_t i = 0; i < frames; ++i) {
    const bool high = half_period >= 1 && static_cast<long long>(i / half_period) % 2 == 0;
    samples[i] = hertz > 0 && half_period >= 1 ? (high ? kAmplitude : -kAmplitude) : 0;
  }
  std::size_t done = 0;
  while (done < frames) {
    snd_pcm_sframes_t n = snd_pcm_writei(pcm, samples.data() + done, frames - done);
    // A successful recovery returns 0, so `done` stays put and the same samples are written again.
    if (n < 0) n = snd_pcm_recover(pcm, static_cast<int>(n), 1);
    if (n < 0) return false;
    done += static_cast<std::size_t>(n);
  }
  // Returns when the tone has been heard, which is what the program waits for.
  snd_pcm_drain(pcm);
  // Draining leaves the device stopped; it must be prepared before the next write.
  snd_pcm_prepare(pcm);
  return true;
}

void AlsaSpeaker::tone(int hertz, int milliseconds) {
  if (milliseconds <= 0) return;
  finish_alert();
  const auto start = std::chrono::steady_clock::now();
  const auto end = start + std::chrono::milliseconds(milliseconds);
  bool played = false;
  if (hertz > 0) {
    const std::lock_guard<std::mutex> lock(device_mutex_);
    if (open_device()) {
      played = play(hertz, milliseconds);
      if (!played) close_device();
    }
  }
  if (!played) {
    if (hertz > 0 && start - last_end_ > kRunGap && bell_) bell_();
    // Without the device the caller still waits the full length, so a tune keeps its timing.
    std::this_thread::sleep_until(end);
  }
  // Silent tones count too, so a rest within a tune does not make the bell ring again.
  last_end_ = std::chrono::steady_clock::now();
}

void AlsaSpeaker::alert_tone(int hertz, int milliseconds) {
  const auto start = std::chrono::steady_clock::now();
  // An alert that comes while the last one is still due is dropped: after one of 200 ms, another
  // at 150 ms does nothing.
  if (milliseconds <= 0 || start < alert_ends_) return;
  alert_ends_ = start + std::chrono::milliseconds(milliseconds);
  if (hertz <= 0) return;
  // Assigning to a thread that is still joinable would end the program.
  finish_alert();
  bool device = false;
  {
    const std::lock_guard<std::mutex> lock(device_mutex_);
    device = open_device();
  }
  if (!device) {
    if (bell_) bell_();
    return;
  }
  alert_player_ = std::thread([this, hertz, milliseconds] {
    const std::lock_guard<std::mutex> lock(device_mutex_);
    if (pcm_ != nullptr && !play(hertz, milliseconds)) close_device();
  });
}

}  // namespace kithly::platform
