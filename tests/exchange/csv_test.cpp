#include "exchange/csv.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kithly::exchange {
namespace {

using Fields = std::vector<std::string>;

// Commas, quotes, line breaks and blanks at either end force quoting, and a quote inside is
// doubled. An empty value stays bare, and the row ends in CR LF.
TEST(Csv, FieldsAreQuotedOnlyWhenTheyMustBe) {
  EXPECT_EQ(csv_row({"plain", "", "a,b", "say \"hi\"", "two\r\nlines", " lead", "trail "}),
            "plain,,\"a,b\",\"say \"\"hi\"\"\",\"two\r\nlines\",\" lead\",\"trail \"\r\n");
}

// row.line is the line on which the row starts, so the line breaks inside the second row do not
// change its 2.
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
    // Passes over the good rows before the bad one. If the reader came to the end without an
    // error, the assertion after the loop would fail.
    do result = reader.next(row);
    while (result == CsvReader::Result::row);
    ASSERT_EQ(result, CsvReader::Result::error);
    EXPECT_EQ(reader.error_line(), c.line);
    EXPECT_EQ(reader.error_column(), c.column);
    EXPECT_EQ(reader.error_message(), c.message);
  }
}

// A broken row is named and the rows after it are still read; a quote never closed ends the
// reading, as there is no row after it to find.
TEST(Csv, ReadingGoesOnAtTheLineAfterABrokenRow) {
  CsvReader reader("h1,h2\nx\"y,1\n\"a\"b,2\n\"two\nlines\",3\nok,4\n\"open,5\nnever,6\n");
  CsvRow row;
  std::vector<std::string> seen;
  for (CsvReader::Result r; (r = reader.next(row)) != CsvReader::Result::end;)
    seen.push_back(r == CsvReader::Result::row ? row.fields[0] + "@" + std::to_string(row.line)
                                               : "error@" + std::to_string(reader.error_line()) +
                                                     ": " + reader.error_message());
  EXPECT_EQ(seen, (Fields{"h1@1", "error@2: a quote inside a value that is not quoted",
                          "error@3: text follows the closing quote of a value", "two\nlines@4",
                          "ok@6", "error@7: a quoted value is not closed"}));
}

// A source that hands out its text a few bytes at a time, as a pipe may, and counts how much
// of it was read.
class Trickle : public TextSource {
 public:
  explicit Trickle(std::string text, std::size_t step) : text_(std::move(text)), step_(step) {}
  // Gives the least of the room, the step and the text left, and returns 0 once the text is used
  // up. read_ never passes the size of the text, so the subtraction cannot wrap.
  std::size_t read(char* into, std::size_t room) override {
    const std::size_t n = std::min({room, step_, text_.size() - read_});
    std::copy_n(text_.data() + read_, n, into);
    read_ += n;
    return n;
  }
  std::size_t bytes_read() const { return read_; }

 private:
  std::string text_;
  std::size_t step_;
  std::size_t read_ = 0;
};

TEST(Csv, RowsSplitAcrossReadsComeOutWhole) {
  const std::string text = "\xEF\xBB\xBFh1,h2\r\n\r\n\"x\r\ny \"\"q\"\"\",2\r\nlast,\n";
  // A step of 1 separates CR from LF, the two halves of a doubled quote and the bytes of the byte
  // order mark; the larger steps move the cuts elsewhere.
  for (std::size_t step : {1u, 2u, 3u, 7u}) {
    SCOPED_TRACE(step);
    Trickle source(text, step);
    CsvReader reader(source);
    CsvRow row;
    ASSERT_EQ(reader.next(row), CsvReader::Result::row);
    EXPECT_EQ(row.fields, (Fields{"h1", "h2"}));
    ASSERT_EQ(reader.next(row), CsvReader::Result::row);
    EXPECT_EQ(row.fields, (Fields{"x\r\ny \"q\"", "2"}));
    EXPECT_EQ(row.line, 3u);
    ASSERT_EQ(reader.next(row), CsvReader::Result::row);
    EXPECT_EQ(row.fields, (Fields{"last", ""}));
    EXPECT_EQ(reader.next(row), CsvReader::Result::end);
  }
}

TEST(Csv, ARowIsReadWithoutReadingFarAheadAndAHugeRowIsAnError) {
  std::string text = "a,b\n";
  for (int i = 0; i < 100000; ++i) text += "row,row\n";
  // The text has 4 + 100000 * 8 = 800004 bytes and the step is larger, so only the room the reader
  // offers limits what one read takes.
  Trickle source(text, 1 << 20);
  CsvReader reader(source);
  CsvRow row;
  ASSERT_EQ(reader.next(row), CsvReader::Result::row);
  EXPECT_LT(source.bytes_read(), 128u * 1024);

  Trickle huge("a,\"" + std::string(CsvReader::kLongestRow + 10, 'x') + "\"\n", 4096);
  CsvReader too_long(huge);
  ASSERT_EQ(too_long.next(row), CsvReader::Result::error);
  EXPECT_EQ(too_long.error_message(), "the row is longer than 1 MiB");
  EXPECT_EQ(too_long.error_column(), 2u);

  // A value not quoted: up to the longest row it is read, one byte more is an error, and a
  // row read before it makes no difference.
  for (const char* before : {"", "first,row\n"}) {
    for (std::size_t extra : {0u, 1u}) {
      // The two values together hold 1 + (kLongestRow - 1) = kLongestRow bytes when extra is 0.
      // The comma and the line end are not in that sum.
      const std::size_t x_count = CsvReader::kLongestRow - 1 + extra;
      Trickle plain(before + std::string("a,") + std::string(x_count, 'x') + "\n", 4096);
      CsvReader reader_of_plain(plain);
      if (*before != '\0') {
        ASSERT_EQ(reader_of_plain.next(row), CsvReader::Result::row);
      }
      ASSERT_EQ(reader_of_plain.next(row),
                extra ? CsvReader::Result::error : CsvReader::Result::row)
          << extra;
      if (extra) {
        EXPECT_EQ(reader_of_plain.error_column(), 2u);
      } else {
        EXPECT_EQ(row.fields[1].size(), x_count);
      }
    }
  }
}

// The text of each row as it is in the file, for keeping a row that is left out: a broken row
// to the end of its line, and one that ends the reading with the rest of the file.
TEST(Csv, EachRowsTextIsPassedOnAsItIsInTheFile) {
  const Fields rows = {"\xEF\xBB\xBFh1,h2\r\n", "x\"y,1\r\n", "\"two\r\nlines\",2\n",
                       "\"a\"b,3\r\n",          "ok,4\r\n",   "\"open,5\r\nnever,6\r\n"};
  std::string text;
  for (const std::string& row : rows) text += row + (row == rows[0] ? "\r\n" : "");
  for (std::size_t step : {1u, 3u, 4096u}) {
    SCOPED_TRACE(step);
    Trickle source(text, step);
    CsvReader reader(source);
    CsvRow row;
    Fields passed;
    std::vector<bool> ended;
    for (CsvReader::Result r; (r = reader.next(row)) != CsvReader::Result::end;) {
      passed.emplace_back();
      reader.pass_text([&passed](std::string_view piece) { passed.back() += piece; });
      ended.push_back(r == CsvReader::Result::error && reader.error_ends_reading());
    }
    EXPECT_EQ(passed, rows);
    EXPECT_EQ(ended, (std::vector<bool>{false, false, false, false, false, true}));
  }

  // A broken line far longer than the longest row is handed on whole, and the reading goes on.
  const std::string broken = "x\"" + std::string(3 * CsvReader::kLongestRow, 'y') + "\n";
  Trickle long_line("h\n" + broken + "ok\n", 1 << 16);
  CsvReader reader(long_line);
  CsvRow row;
  ASSERT_EQ(reader.next(row), CsvReader::Result::row);
  ASSERT_EQ(reader.next(row), CsvReader::Result::error);
  std::string passed;
  std::size_t pieces = 0;
  reader.pass_text([&](std::string_view piece) {
    passed += piece;
    ++pieces;
  });
  EXPECT_EQ(passed, broken);
  EXPECT_GT(pieces, 1u);
  ASSERT_EQ(reader.next(row), CsvReader::Result::row);
  EXPECT_EQ(row.fields, Fields{"ok"});

  // A row too long to hold takes the rest of the file with it.
  const std::string rest = "c," + std::string(CsvReader::kLongestRow + 10, 'x') + "\nd,e\n";
  Trickle too_long("a,b\n" + rest, 4096);
  CsvReader long_reader(too_long);
  ASSERT_EQ(long_reader.next(row), CsvReader::Result::row);
  ASSERT_EQ(long_reader.next(row), CsvReader::Result::error);
  EXPECT_TRUE(long_reader.error_ends_reading());
  passed.clear();
  long_reader.pass_text([&passed](std::string_view piece) { passed += piece; });
  EXPECT_EQ(passed, rest);
  EXPECT_EQ(long_reader.next(row), CsvReader::Result::end);
}

}  // namespace
}  // namespace kithly::exchange
