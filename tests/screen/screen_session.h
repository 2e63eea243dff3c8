#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform_doubles/headless_platform.h"
#include "platform_doubles/memory_file_system.h"
#include "screen/screen.h"

namespace kithly::screen {

// A screen layer installed on the headless platform: keys from a script, the screen as
// text rows and attributes, the tones played.
class ScreenSession : public ::testing::Test {
 protected:
  ScreenSession() { install(headless_.platform()); }

  void keys(std::string_view script) {
    ASSERT_TRUE(headless_.type(script)) << headless_.keys.script_error();
  }
  std::string row(int r) const { return headless_.row_text(r); }
  std::string at(int r, int c, int width) const { return headless_.screen.text_at(r, c, width); }
  std::uint8_t attr(int r, int c) const { return headless_.screen.attr(r, c); }
  std::string picture() const { return headless_.screen.text(); }
  const std::vector<platform::Tone>& tones() const { return headless_.speaker.tones(); }
  platform::Cursor cursor() const { return headless_.screen.cursor(); }

  platform::MemoryFileSystem files_;  // the screen layer never touches files
  platform::HeadlessPlatform headless_{files_};
};

// Rows of a picture joined as the screen capture joins them.
inline std::string rows(std::initializer_list<std::string_view> lines) {
  std::string out;
  for (std::string_view line : lines) {
    if (!out.empty()) out += '\n';
    out += line;
  }
  return out;
}

}  // namespace kithly::screen
