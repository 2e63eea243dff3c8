#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "exchange/vcard_reader.h"

// A value of a CSV column that no field of the record and no vCard property stands for, kept
// in the card store as the property X-CSV;X-COLUMN="<column name>":<value>, so that nothing
// of a file is lost and an export gives it back.
namespace kithly::exchange {

// `line` is the file's line of the row.
VcardProperty kept_csv_column(std::string_view column, std::string_view value, std::size_t line);

// Text as a vCard value: line breaks (CRLF, LF or CR) as \n, and backslash, comma and
// semicolon escaped.
std::string vcard_text(std::string_view text);

// Text as a parameter value, with RFC 6868's escapes: ^ as ^^, a line break as ^n, a double
// quote as ^'.
std::string vcard_parameter_text(std::string_view text);

}  // namespace kithly::exchange
