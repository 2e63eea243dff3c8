#pragma once

#include <string>
#include <vector>

// What poppler's own tools read from a PDF. The tools run as installed; tests skip when
// they are missing.
namespace kithly::testing {

bool have_poppler();

// The standard output of a shell command; `exit_code` gets its exit status.
std::string command_output(const std::string& command, int* exit_code = nullptr);

int pdf_page_count(const std::string& pdf_path);
// pdfinfo's "Page size" of the first page, such as "612 x 792 pts (letter)".
std::string pdf_page_size(const std::string& pdf_path);

// One page as `pdftotext -layout` reads it at 12 characters to the inch, with the left
// margin's columns taken off and without trailing blanks.
std::vector<std::string> pdf_page_text(const std::string& pdf_path, int page, int margin_columns);

// The lines of a printed page as pdftotext writes them: from the first line that holds
// text to the last, and no more than four blank lines in a row.
std::vector<std::string> as_pdftotext_writes(const std::vector<std::string>& lines);

}  // namespace kithly::testing
