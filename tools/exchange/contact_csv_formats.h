#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The CSV files that other address books export, each told by its header row: Google
// Contacts in its older header set ("Name,Given Name,...,E-mail 1 - Type,...") and its newer
// one ("First Name,Middle Name,Last Name,...,Labels,..."), Outlook's ("First Name,...,
// E-mail Address,...,Business Phone,..."), Thunderbird's ("First Name,Last Name,Display Name,
// ...,Primary Email,...") and abook's `csv` export, which has no header row at all.
namespace kithly::exchange {

enum class ContactCsvFormat { google_older, google, outlook, thunderbird, abook };

// The export whose header row `header` is; nullopt for any other header, such as that of
// KITHLY's own CSV. Column names are matched without regard to case or the blanks around
// them.
std::optional<ContactCsvFormat> contact_csv_format(const std::vector<std::string>& header);

// The same for the first row of `text`, the start of a file.
std::optional<ContactCsvFormat> contact_csv_format_of(std::string_view text);

// "Google Contacts CSV", "Outlook CSV", ... for messages.
std::string_view format_name(ContactCsvFormat format);

// The names its columns go by in the card store: abook's fields, in the order of its export.
const std::vector<std::string>& abook_csv_columns();

}  // namespace kithly::exchange
