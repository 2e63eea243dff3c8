// Arbitrary terminal input, with arbitrary gaps between the characters, must decode
// without fault, and every unfinished sequence must be decided once time has passed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/key_decoder.h"
#include "platform_doubles/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using kithly::platform::KeyDecoder;
  KeyDecoder decoder;
  long long now = 0;
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    now += data[i] % 16;
    const char32_t c = data[i + 1];
    if (c == 0xFF) {
      decoder.feed_key(2049 + data[i] % 12, now);
    } else {
      decoder.feed_char(c, now);
    }
    while (decoder.take()) {
    }
  }
  decoder.elapse(now + 1000);
  while (decoder.take()) {
  }
  if (decoder.deadline()) std::abort();
  kithly::platform::parse_key_script(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
