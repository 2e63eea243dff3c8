/*
 * Takes the paper size from a setting, or else from the first word of a file. An unset or empty
 * setting lets the file decide, and a file that cannot be opened gives Letter.
 */
#include "platform/paper_size.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kithly::platform {

PaperSize paper_named(std::string_view name) {
  const bool a4 = name.size() == 2 && (name[0] == 'a' || name[0] == 'A') && name[1] == '4';
  return a4 ? PaperSize::a4 : PaperSize::letter;
}

PaperSize machine_paper(const char* papersize_setting, const std::string& paper_file) {
  if (papersize_setting != nullptr && *papersize_setting != '\0')
    return paper_named(papersize_setting);
  std::ifstream file(paper_file);
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream words(line);
    std::string name;
    // The first name decides even when unknown: "legal" before "a4" gives Letter.
    if (!(words >> name) || name.front() == '#') continue;
    return paper_named(name);
  }
  return PaperSize::letter;
}

PaperSize this_machines_paper() {
  return machine_paper(std::getenv("PAPERSIZE"));
}

}  // namespace kithly::platform
