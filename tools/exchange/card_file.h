#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "book/records.h"
#include "exchange/stored_card.h"

// The card of one file of a vCard folder as the book would hold it.
namespace kithly::exchange {

struct CardOfFile {
  book::NamesBuffer person;  // as an import stores them
  StoredCard card;           // as the card store keeps it; its uid is never empty
};

// The card of `bytes`, the file `name`; a card without a UID takes the file's name without
// ".vcf" as its identity, as vdir readers do. Nullopt, with `problem` saying why, when the
// file holds no card that can be read, or more than one.
std::optional<CardOfFile> read_card_file(std::string_view bytes, std::string_view name,
                                         std::string& problem);

}  // namespace kithly::exchange
