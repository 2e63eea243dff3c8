#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "book/program_files.h"
#include "book/records.h"
#include "exchange/contact_csv_formats.h"
#include "exchange/csv_import.h"
#include "exchange/rejects_file.h"
#include "exchange/stored_card.h"
#include "exchange/text_source.h"
#include "exchange/transliteration.h"

// The people of a contacts export (contact_csv_formats.h): each row made a card
// (contact_csv_mapping.h) and the card made a person by the one mapping of vCard properties
// (vcard_import.h), so that a row comes in as the same card in a vCard file would.
namespace kithly::exchange {

// What reading the people of an export hands on as it goes.
struct ContactCsvReading {
  // A person, with the card of their row as the card store keeps it (vcard_import.h).
  std::function<void(const book::NamesBuffer&, const StoredCard&, std::size_t line)> person;
  std::function<void(const std::string&)> notice;  // what was transliterated
  // "line 7: ...": a row that cannot be read, or that names no one; it is left out.
  std::function<void(const std::string&)> row_error;
  // When set, the text of each row left out as it was in the file, a piece at a time, before
  // its error; the header row's text comes before the first of them.
  std::function<void(std::string_view)> left_out_text;
};

// How the reading of an export ended.
struct ContactCsvEnd {
  std::string header_error;  // the header row cannot be read: no row was read
  // The last row left out ran from this line to the end of the text, which cannot be read
  // past it (an unclosed quote, a row too long to hold); 0 when none did.
  std::size_t rest_from_line = 0;
};

// Reads the export once, a row at a time after its header row (abook's has none), handing
// on each person and every error and notice in file order. A failure to read the text to
// its end is left to the caller (TextSource::failure).
ContactCsvEnd read_contact_csv_people(TextSource& text, ContactCsvFormat format,
                                      TextConversion& conversion, const ContactCsvReading& to);

// Adds every person of the export that can be read to NAMES in one batch, each with the card
// of their row, under a UID from `new_uid` when the card has none; the rows that cannot are
// left out, named and written to `rejects` (when given, and not all or nothing), which is
// kept before the people are committed (finish_csv_import). Notices go to `notice` as they
// are found. `files` are bound to the program's record buffers; they are opened (or made)
// with the first person.
CsvImportOutcome import_contact_csv(book::ProgramFiles& files, TextSource& text,
                                    ContactCsvFormat format, TextConversion& conversion,
                                    const CsvImportSettings& settings,
                                    const std::function<void(const std::string&)>& notice,
                                    RejectsFile* rejects);

}  // namespace kithly::exchange
