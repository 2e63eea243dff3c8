#include "support/poppler.h"

#include <sys/wait.h>

#include <cstdio>
#include <sstream>

namespace kithly::testing {

bool have_poppler() {
  // Stays -1, which reads as missing, when the pipe cannot be opened.
  int code = -1;
  command_output("command -v pdfinfo pdftotext pdftoppm >/dev/null 2>&1", &code);
  return code == 0;
}

std::string command_output(const std::string& command, int* exit_code) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char chunk[4096];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) out.append(chunk, got);
  const int status = pclose(pipe);
  // A command ended by a signal has no exit status and gives -1.
  if (exit_code != nullptr) *exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

namespace {

std::string pdfinfo_field(const std::string& pdf_path, const std::string& field) {
  std::istringstream lines(command_output("pdfinfo '" + pdf_path + "'"));
  for (std::string line; std::getline(lines, line);) {
    // The colon belongs to the match; the value starts at the first character after it that is not
    // a blank.
    if (line.rfind(field + ":", 0) != 0) continue;
    const std::size_t value = line.find_first_not_of(' ', field.size() + 1);
    return value == std::string::npos ? "" : line.substr(value);
  }
  return "";
}

}  // namespace

int pdf_page_count(const std::string& pdf_path) {
  const std::string pages = pdfinfo_field(pdf_path, "Pages");
  return pages.empty() ? -1 : std::stoi(pages);
}

std::string pdf_page_size(const std::string& pdf_path) {
  return pdfinfo_field(pdf_path, "Page size");
}

std::vector<std::string> pdf_page_text(const std::string& pdf_path, int page, int margin_columns) {
  const std::string number = std::to_string(page);
  std::string text = command_output("pdftotext -layout -fixed 6 -f " + number + " -l " + number +
                                    " '" + pdf_path + "' -");
  text = text.substr(0, text.find('\f'));
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    line.erase(0, std::min(line.find_first_not_of(' '), static_cast<std::size_t>(margin_columns)));
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(line);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

std::vector<std::string> as_pdftotext_writes(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  int blanks = 0;
  for (const std::string& line : lines) {
    if (line.empty()) {
      // Leading blank lines are dropped uncounted; of six between two texts, four stay.
      if (out.empty() || ++blanks > 4) continue;
    } else {
      blanks = 0;
    }
    out.push_back(line);
  }
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

}  // namespace kithly::testing
