// Arbitrary bytes read as a CSV file, row by row and as people, with unknown columns left out
// or refused: nothing may crash, and the rows come in the order of their lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "exchange/csv.h"
#include "exchange/names_csv.h"
#include "exchange/text_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kithly::exchange;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  TextInMemory rows_source(text);
  CsvReader reader(rows_source);
  CsvRow row;
  std::size_t last_line = 0;
  for (CsvReader::Result r; (r = reader.next(row)) != CsvReader::Result::end;) {
    if (r == CsvReader::Result::error) break;
    if (row.line < last_line) std::abort();
    last_line = row.line;
  }

  for (bool ignore_unknown : {false, true}) {
    TextInMemory people_source(text);
    NamesCsvOptions options;
    options.ignore_unknown = ignore_unknown;
    read_names_csv(
        people_source, options, [](const auto&, std::size_t, const auto&) {},
        [](std::string_view) {});
  }
  return 0;
}
