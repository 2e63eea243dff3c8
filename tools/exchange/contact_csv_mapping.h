#pragma once

#include "exchange/contact_csv_card.h"
#include "exchange/contact_csv_formats.h"
#include "exchange/vcard_reader.h"

// The card of one row of a contacts export: each column as the vCard property it stands for
// (N, FN, NICKNAME, ORG with its department, TITLE, TEL and EMAIL with their TYPE or a free
// label as X-ABLabel, ADR, BDAY, ANNIVERSARY, URL, NOTE, CATEGORIES, IMPP, RELATED, PHOTO),
// and every other column that is not blank as X-CSV, so that the one mapping of vCard
// properties (vcard_import.h) makes the person.
namespace kithly::exchange {

struct RowCard {
  Vcard card;
  bool names_someone = false;  // the row gave a name, a company or a phone number
};

// `row` has been started on the row.
RowCard contact_csv_card(ContactCsvFormat format, ContactRow& row);

}  // namespace kithly::exchange
