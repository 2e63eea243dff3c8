#include <iostream>
#include <string>

#include "commands.h"
#include "exchange/people_search.h"
#include "exit_codes.h"
#include "output_written.h"
#include "people_reading.h"

namespace kithly::tool {

int find(const std::string& directory, const std::string& text) {
  std::size_t found = 0;
  const exchange::SearchText wanted(text);
  int exit_code = kDone;
  if (!read_people(
          directory,
          [&](const book::NamesBuffer& person, std::uint32_t) {
            if (!exchange::mentions(person, wanted)) return;
            std::cout << exchange::find_line(person) << "\n";
            ++found;
          },
          exit_code))
    return exit_code;
  return written(found == 0 ? kNotConsistent : kDone);
}

}  // namespace kithly::tool
