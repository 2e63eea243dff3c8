#include "exchange/csv.h"

#include <gtest/gtest.h>

namespace kithly::exchange {
namespace {

using Fields = std::vector<std::string>;

TEST(Csv, FieldsAreQuotedOnlyWhenTheyMustBe) {
  EXPECT_EQ(csv_row({"plain", "", "a,b", "say \"hi\"", "two\r\nlines", " lead", "trail "}),
            "plain,,\"a,b\",\"say \"\"hi\"\"\",\"two\r\nlines\",\" lead\",\"trail \"\r\n");
}

TEST(Csv, ReadsWhatItWrites) {
  const Fields written[] = {{"a", "", "a,b"}, {"say \"hi\"", "two\r\nlines\nand more", " x "}};
  std::string text;
  for (const Fields& row : written) text += csv_row(row);
  CsvReader reader(text);
  CsvRow row;
  ASSERT_EQ(reader.next(row), CsvReader::Result::row);
  EXPECT_EQ(row.fields, written[0]);
  EXPECT_EQ(row.line, 1u);
  ASSERT_EQ(reader.next(row), CsvReader::Result::row);
  EXPECT_EQ(row.fields, written[1]);
  EXPECT_EQ(row.line, 2u);
  EXPECT_EQ(reader.next(row), CsvReader::Result::end);
}

TEST(Csv, LineEndsByteOrderMarkAndEmptyLines) {
  CsvReader reader("\xEF\xBB\xBFh1,h2\n\r\n\"x\ny\",2\nlast,\n");
  CsvRow row;
  ASSERT_EQ(reader.next(row), CsvReader::Result::row);
  EXPECT_EQ(row.fields, (Fields{"h1", "h2"}));
  ASSERT_EQ(reader.next(row), CsvReader::Result::row);
  EXPECT_EQ(row.fields, (Fields{"x\ny", "2"}));
  EXPECT_EQ(row.line, 3u);
  ASSERT_EQ(reader.next(row), CsvReader::Result::row);
  EXPECT_EQ(row.fields, (Fields{"last", ""}));
  EXPECT_EQ(row.line, 5u);
  EXPECT_EQ(reader.next(row), CsvReader::Result::end);
}

TEST(Csv, MalformedRowsNameLineAndColumn) {
  struct Case {
    const char* text;
    std::size_t line, column;
    const char* message;
  };
  const Case cases[] = {
      {"a,b\nc,\"open\n\nstill", 2, 2, "a quoted value is not closed"},
      {"a,b\nc,\"x\"y", 2, 2, "text follows the closing quote of a value"},
      {"a,b\n\"multi\nline\",x\"y\"", 3, 2, "a quote inside a value that is not quoted"},
      {"a,b\rc", 1, 2, "a carriage return inside a value that is not quoted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CsvReader reader(c.text);
    CsvRow row;
    CsvReader::Result result;
    do result = reader.next(row);
    while (result == CsvReader::Result::row);
    ASSERT_EQ(result, CsvReader::Result::error);
    EXPECT_EQ(reader.error_line(), c.line);
    EXPECT_EQ(reader.error_column(), c.column);
    EXPECT_EQ(reader.error_message(), c.message);
  }
}

}  // namespace
}  // namespace kithly::exchange
