#pragma once

#include <string>

#include "workloads.h"

// kithly-tool's vCard import against SQLite keeping the same cards in-process.
namespace kithly::bench {

// Makes a vCard file of `people` cards in memory, as a phone exports them, then times
// reading it into a new book in `directory` (which must exist and hold no book), every card
// kept whole in the card store beside its person, against SQLite inserting each card read by
// the same reader (its names, its text whole) into a table with an index on the last name,
// in one transaction.
Timing time_vcard_import(int people, const std::string& directory);

// The vCard file the import is timed on, of `people` cards.
std::string people_vcards(int people);

// Writes the vCard file the import is timed on, of `people` cards, to `path`.
void write_people_vcards(int people, const std::string& path);

}  // namespace kithly::bench
