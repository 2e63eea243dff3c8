#include "exchange/sync_state.h"

#include <charconv>
#include <cstdio>

#include "base/crc32c.h"
#include "exchange/whole_file.h"

namespace kithly::exchange {

namespace {

constexpr std::string_view kFirstLine = "KITHLY SYNC 1";
// A state beyond this is not one this program wrote.
constexpr std::uint64_t kLongestState = std::uint64_t{1} << 32;

std::uint32_t sum_of(std::string_view text) {
  return base::crc32c(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// Names and UIDs may hold blanks and any byte: those that would end a word or a line are
// written %XX.
std::string escaped(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    if (c <= ' ' || c == '%' || c == 0x7f) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out.empty() ? "%" : out;  // a lone % is the empty text
}

bool unescaped(std::string_view word, std::string& out) {
  out.clear();
  if (word == "%") return true;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (word[i] != '%') {
      out += word[i];
      continue;
    }
    unsigned value = 0;
    if (i + 2 >= word.size()) return false;
    auto [end, ec] = std::from_chars(word.data() + i + 1, word.data() + i + 3, value, 16);
    if (ec != std::errc() || end != word.data() + i + 3) return false;
    out += static_cast<char>(value);
    i += 2;
  }
  return true;
}

std::string hex(std::uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(value));
  return text;
}

template <typename Number>
bool number_of(std::string_view word, Number& out) {
  std::uint64_t value = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value, 16);
  if (ec != std::errc() || end != word.data() + word.size() || word.empty()) return false;
  out = static_cast<Number>(value);
  return static_cast<std::uint64_t>(out) == value;
}

template <typename Numbers>
std::string list_of(const Numbers& numbers) {
  std::string out;
  for (auto n : numbers) out += (out.empty() ? "" : ",") + hex(n);
  return out.empty() ? "-" : out;
}

std::vector<std::string_view> split(std::string_view text, char at) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(at, start);
    parts.push_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

bool sums_of(std::string_view word, GroupSums& out) {
  const std::vector<std::string_view> parts = split(word, ',');
  if (parts.size() != out.size()) return false;
  for (std::size_t i = 0; i < out.size(); ++i)
    if (!number_of(parts[i], out[i])) return false;
  return true;
}

bool memo_sums_of(std::string_view word, std::vector<std::uint32_t>& out) {
  out.clear();
  if (word == "-") return true;
  for (std::string_view part : split(word, ',')) {
    std::uint32_t sum = 0;
    if (!number_of(part, sum)) return false;
    out.push_back(sum);
  }
  return true;
}

std::string person_line(const std::string& uid, const SyncedPerson& p) {
  return "P " + escaped(uid) + " " + escaped(p.file) + " " + hex(p.book_card) + " " +
         hex(p.folder_card) + " " + list_of(p.book_groups) + " " + list_of(p.folder_groups) + " " +
         list_of(p.book_memo) + " " + list_of(p.folder_memo) + "\n";
}

bool read_person(std::string_view line, SyncState& state) {
  const std::vector<std::string_view> words = split(line, ' ');
  if (words.size() != 9 || words[0] != "P") return false;
  std::string uid;
  SyncedPerson p;
  if (!unescaped(words[1], uid) || !unescaped(words[2], p.file) ||
      !number_of(words[3], p.book_card) || !number_of(words[4], p.folder_card) ||
      !sums_of(words[5], p.book_groups) || !sums_of(words[6], p.folder_groups) ||
      !memo_sums_of(words[7], p.book_memo) || !memo_sums_of(words[8], p.folder_memo))
    return false;
  // A name that could lead out of the folder is no name a sync wrote.
  if (p.file.empty() || p.file.find('/') != std::string::npos || p.file[0] == '.') return false;
  return state.people.emplace(std::move(uid), std::move(p)).second;
}

}  // namespace

std::uint64_t card_hash(std::string_view text) {
  // FNV-1a: a change of any byte changes it, which is all a sync asks of it.
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (unsigned char c : text) hash = (hash ^ c) * 0x100000001b3u;
  return hash;
}

std::uint32_t memo_line_sum(std::string_view line) {
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  return sum_of(line);
}

std::vector<std::uint32_t> memo_line_sums(const book::Memo& memo) {
  std::vector<std::uint32_t> sums;
  for (int k = 1; k <= book::Memo::kLines; ++k)
    if (memo.line(k).find_first_not_of(' ') != std::string_view::npos)
      sums.push_back(memo_line_sum(memo.line(k)));
  return sums;
}

StateRead read_sync_state(platform::FileSystem& files, const std::string& directory,
                          SyncState& state, std::string& problem) {
  state = {};
  std::string text;
  bool too_long = false;
  const platform::FileStatus status = read_whole_file(
      files, platform::join_path(directory, kSyncStateName), kLongestState, text, too_long);
  if (status == platform::FileStatus::not_found) return StateRead::none;
  if (status != platform::FileStatus::ok) return StateRead::failed;
  std::vector<std::string_view> lines = split(text, '\n');
  // The last line gives the count and the checksum of all before it: a state cut short or
  // changed by anything else does not pass.
  if (too_long || lines.size() < 4 || !lines.back().empty() || lines[0] != kFirstLine) {
    problem = "not a sync state of KITHLY, or not whole";
    return StateRead::damaged;
  }
  lines.pop_back();
  const std::string_view end = lines.back();
  const std::size_t body = text.size() - end.size() - 1;
  const std::vector<std::string_view> end_words = split(end, ' ');
  std::size_t count = 0;
  std::uint32_t sum = 0;
  if (end_words.size() != 3 || end_words[0] != "END" || !number_of(end_words[1], count) ||
      !number_of(end_words[2], sum) || sum != sum_of(std::string_view(text).substr(0, body)) ||
      count != lines.size() - 3 || !lines[1].starts_with("FOLDER ") ||
      !unescaped(lines[1].substr(7), state.folder)) {
    problem = "not whole, or changed since it was written";
    return StateRead::damaged;
  }
  for (std::size_t i = 2; i + 1 < lines.size(); ++i)
    if (!read_person(lines[i], state)) {
      problem = "line " + std::to_string(i + 1) + " cannot be read";
      state = {};
      return StateRead::damaged;
    }
  return StateRead::read;
}

platform::FileStatus write_sync_state(platform::FileSystem& files, const std::string& directory,
                                      const SyncState& state) {
  std::string text = std::string(kFirstLine) + "\nFOLDER " + escaped(state.folder) + "\n";
  for (const auto& [uid, person] : state.people) text += person_line(uid, person);
  text += "END " + hex(state.people.size()) + " " + hex(sum_of(text)) + "\n";
  platform::FileStatus status = replace_whole_file(files, directory, kSyncStateName, text);
  if (status == platform::FileStatus::ok) status = files.sync_directory(directory);
  return status;
}

}  // namespace kithly::exchange
