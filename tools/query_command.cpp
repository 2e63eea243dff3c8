#include <iostream>
#include <string>
#include <vector>

#include "commands.h"
#include "exchange/people_search.h"
#include "exit_codes.h"
#include "output_written.h"
#include "people_reading.h"

namespace kithly::tool {

int query(const std::string& directory, const std::string& text, bool header) {
  std::vector<std::string> lines;
  const exchange::SearchText wanted(text);
  int exit_code = kDone;
  if (!read_people(
          directory,
          [&](const book::NamesBuffer& person, std::uint32_t) {
            for (std::string& line : exchange::query_lines(person, wanted)) lines.push_back(line);
          },
          exit_code, exchange::query_filter(wanted)))
    return exit_code;
  if (header)
    std::cout << "KITHLY: " << lines.size() << (lines.size() == 1 ? " address" : " addresses")
              << " for " << text << "\n";
  for (const std::string& line : lines) std::cout << line << "\n";
  return written(lines.empty() ? kNotConsistent : kDone);
}

}  // namespace kithly::tool
