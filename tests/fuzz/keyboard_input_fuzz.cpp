// Whatever the terminal sends, in whatever character set, with whatever gaps and keys of
// the library between, the keyboard gives only key codes the program knows, decides
// everything unfinished once time has passed, and ends the program only when the terminal
// was too small to show the screen.
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "platform/key_codes.h"
#include "platform/keyboard_input.h"

namespace {

void check(int key, bool was_too_small) {
  const bool known = (key >= 0 && key <= 0xFF) || (key >= kithly::key::kEsc && key <= 4095) ||
                     key == kithly::key::kUnknown;
  const bool end = key == kithly::key::kTerminate;
  if (!(known || (end && was_too_small))) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using kithly::platform::Charset;
  using kithly::platform::KeyboardInput;
  if (size == 0) return 0;
  static const bool locale_set = std::setlocale(LC_CTYPE, "C") != nullptr;
  (void)locale_set;
  KeyboardInput input(data[0] % 2 == 0 ? Charset::utf8 : Charset::locale);
  long long now = 0;
  bool was_too_small = false;
  for (std::size_t i = 1; i + 1 < size; i += 2) {
    const std::uint8_t how = data[i];
    const std::uint8_t what = data[i + 1];
    now += how % 64;
    if (how >= 0xF0) {
      input.feed_key(kithly::key::f(1 + what % 12), now);
    } else if (how >= 0xE0) {
      input.elapse(now);
    } else if (how >= 0xD8) {
      input.set_too_small(what % 2 == 1);
      was_too_small = was_too_small || what % 2 == 1;
    } else {
      input.feed_byte(what, now);
    }
    for (std::optional<int> key = input.take(); key && !input.ending(); key = input.take()) {
      check(*key, was_too_small);
    }
  }
  input.elapse(now + 1000);
  for (std::optional<int> key = input.take(); key && !input.ending(); key = input.take()) {
    check(*key, was_too_small);
  }
  if (input.ending() && !was_too_small) std::abort();
  if (input.deadline()) std::abort();
  return 0;
}
