#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

// Printed bytes laid out as the paper shows them: a carriage that CR sends to the left
// margin, LF one line down and FF to a new sheet. Anything a 56-line page must not hold is
// noted in `faults`: a byte other than text, CR, LF and FF; a page that is not exactly 56
// lines before its FF; a character printed over another; a line over 80 columns; bytes
// after the last page's FF CR.
namespace kithly::print::testing {

inline constexpr int kPageLines = 56;

struct Paper {
  std::vector<std::vector<std::string>> pages;  // 56 lines each, trailing blanks removed
  std::vector<std::string> faults;
};

inline Paper lay_out(std::string_view bytes) {
  Paper paper;
  std::vector<std::string> page(kPageLines);
  int line = 0;
  std::size_t column = 0;
  auto fault = [&](std::string what) {
    paper.faults.push_back("page " + std::to_string(paper.pages.size() + 1) + " line " +
                           std::to_string(line + 1) + ": " + what);
  };
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    auto c = static_cast<unsigned char>(bytes[i]);
    if (c == '\r') {
      column = 0;
    } else if (c == '\n') {
      ++line;
    } else if (c == '\f') {
      if (line != kPageLines) fault("form feed after " + std::to_string(line) + " lines");
      for (std::string& text : page) text.erase(text.find_last_not_of(' ') + 1);
      paper.pages.push_back(page);
      page.assign(kPageLines, "");
      line = 0;
      if (i + 1 >= bytes.size() || bytes[i + 1] != '\r') fault("no CR after the form feed");
    } else if (c < 32 || c == 127) {
      fault("control byte " + std::to_string(c));
    } else if (line >= kPageLines) {
      fault("text below the last line");
    } else {
      std::string& text = page[line];
      if (column >= 80) fault("text beyond column 80");
      if (text.size() <= column) text.resize(column + 1, ' ');
      if (text[column] != ' ' && c != ' ') fault("character printed over another");
      if (c != ' ') text[column] = static_cast<char>(c);
      ++column;
    }
  }
  std::size_t last_ff = bytes.rfind('\f');
  if (last_ff == std::string_view::npos) {
    if (!bytes.empty()) paper.faults.push_back("no form feed at all");
  } else if (bytes.substr(last_ff) != "\f\r") {
    paper.faults.push_back("bytes after the last page");
  }
  return paper;
}

// An expected page, built line by line at the columns the layout tables give.
class Page {
 public:
  Page() : lines_(kPageLines) {}
  Page& at(int line, int column, std::string_view text) {
    std::string& l = lines_[line - 1];
    if (l.size() < column - 1 + text.size()) l.resize(column - 1 + text.size(), ' ');
    l.replace(column - 1, text.size(), text);
    l.erase(l.find_last_not_of(' ') + 1);
    return *this;
  }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

// A page as one text, one line per row and the line numbers in front, so that a failed
// comparison shows where the pages differ.
inline std::string show(const std::vector<std::string>& lines) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string number = std::to_string(i + 1);
    out += std::string(2 - std::min<std::size_t>(2, number.size()), ' ') + number + "|" + lines[i] +
           "\n";
  }
  return out;
}

// A printer that keeps every job's bytes and fails when told to.
class PaperPrinter : public platform::Printer {
 public:
  struct Job : platform::PrintJob {
    PaperPrinter& owner;
    explicit Job(PaperPrinter& p) : owner(p) {}
    std::size_t write(std::string_view bytes) override {
      if (owner.failing_writes > 0) {
        --owner.failing_writes;
        return 0;
      }
      owner.jobs.back() += bytes;
      return bytes.size();
    }
    bool finish() override {
      ++owner.finished;
      return true;
    }
    std::string error() const override { return "PRINTER NOT READY"; }
  };

  std::unique_ptr<platform::PrintJob> acquire(std::string& error) override {
    if (failing_acquires > 0) {
      --failing_acquires;
      error = "PRINTER OFF LINE";
      return nullptr;
    }
    jobs.emplace_back();
    return std::make_unique<Job>(*this);
  }

  std::vector<std::string> jobs;
  int finished = 0;
  int failing_acquires = 0;
  int failing_writes = 0;
};

}  // namespace kithly::print::testing
