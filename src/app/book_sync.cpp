#include "app/book_sync.h"

#include <optional>
#include <string_view>
#include <vector>

#include "base/utf8.h"

namespace kithly::app {
namespace {

constexpr int kSyncFailedExitCode = 1;
constexpr std::string_view kToolPrefix = "kithly-tool: ";

// A folder named like an option ("-x") is passed as "./-x", the same folder, so that it can
// never be taken for one.
std::string as_path_argument(const std::string& path) {
  return !path.empty() && path.front() == '-' ? "./" + path : path;
}

// The controls (C0, DEL, C1) and the marks that reorder or break a line.
bool is_obeyed(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
         (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// Every character a terminal would obey, and every byte of no UTF-8 character, as '?'.
std::string shown_safe(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    const std::optional<char32_t> c = base::utf8::take(text);
    if (!c || is_obeyed(*c))
      out += '?';
    else
      base::utf8::append(out, *c);
  }
  return out;
}

// The last line that says something; the tool's name in front of it goes, the message
// saying already who failed.
std::string last_line(std::string_view errors) {
  while (!errors.empty() && (errors.back() == '\n' || errors.back() == '\r'))
    errors.remove_suffix(1);
  const std::size_t start = errors.rfind('\n');
  std::string_view line = start == std::string_view::npos ? errors : errors.substr(start + 1);
  if (line.starts_with(kToolPrefix)) line.remove_prefix(kToolPrefix.size());
  return std::string(line);
}

}  // namespace

std::string sync_book(const BookSync& sync) {
  const platform::ToolRun run = sync.tool.run(
      {"sync", "-d", as_path_argument(sync.data_folder), as_path_argument(sync.vdir)});
  std::string why = run.failure;
  if (why.empty() && run.exit_code != 0) {
    why = last_line(run.errors);
    if (why.empty()) why = "kithly-tool sync ended with exit code " + std::to_string(run.exit_code);
  }
  if (why.empty()) return {};
  return "Sync failed: " + shown_safe(why);
}

ProgramEnd run_synced(const BookSync& sync,
                      const std::function<ProgramEnd(const std::string& start_failure)>& run) {
  ProgramEnd end = run(sync_book(sync));
  const std::string failure = sync_book(sync);
  if (failure.empty()) return end;
  end.exit_code = kSyncFailedExitCode;
  end.reason += (end.reason.empty() ? "" : "\n") + failure;
  return end;
}

}  // namespace kithly::app
