#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "book/records.h"
#include "exchange/vcard_export.h"

// The content lines that a person's fields make, group by group: all of the card of a
// person who came with none, and what takes the place of a group changed in KITHLY. Lines
// come without their line ends.
namespace kithly::exchange {

// Memo lines as properties: labelled lines of known facts as EMAIL, TEL, URL, NICKNAME and
// TITLE; the rest as one NOTE.
struct MemoProperties {
  std::optional<std::string> country;  // the first Country line's value, for the ADR
  std::vector<std::string> facts;
  std::optional<std::string> note;
};

class PersonLines {
 public:
  PersonLines(const book::NamesBuffer& person, VcardVersion version);

  // FN and N. FN is full_name(uid), never taken for a name, as the card always has an N.
  std::vector<std::string> name(std::string_view uid) const;
  // The full name without blanks around it, else the company, the first e-mail address, the
  // first phone (of the fields, else of the memo), the first memo line or else `uid`: never empty.
  std::string full_name(std::string_view uid) const;
  // ADR, when the fields or `country` hold anything.
  std::vector<std::string> address(const std::optional<std::string>& country) const;
  // A TEL for each phone field; a label that names no kind of phone goes with its number in
  // a group of the two, "item1", numbered past the groups `taken` (in any case).
  std::vector<std::string> phones(const std::vector<std::string>& taken) const;
  std::vector<std::string> company() const;
  std::vector<std::string> category() const;
  std::vector<std::string> birthday() const;
  // `lines` are memo lines in code page 437. The first Country line goes to `country` when
  // `country_to_address`, else to the NOTE like any other line.
  MemoProperties memo(const std::vector<std::string>& lines, bool country_to_address) const;

 private:
  const book::NamesBuffer& person_;
  VcardVersion version_;
};

}  // namespace kithly::exchange
