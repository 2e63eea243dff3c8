#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text that is read piece by piece, from its start to its end, once.
namespace kithly::exchange {

class TextSource {
 public:
  virtual ~TextSource() = default;
  // Up to `room` bytes into `into`; 0 at the end and after a failure.
  virtual std::size_t read(char* into, std::size_t room) = 0;
  // Why the text ended early; empty when its end was reached.
  virtual std::string failure() const { return ""; }
};

// Text that is already in memory; it must outlive the source.
class TextInMemory : public TextSource {
 public:
  explicit TextInMemory(std::string_view text) : text_(text) {}
  std::size_t read(char* into, std::size_t room) override;

 private:
  std::string_view text_;
};

}  // namespace kithly::exchange
