#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "book/card_store.h"
#include "book/program_files.h"
#include "book/records.h"

// Adding people that are read and checked to NAMES, all or nothing: the one path of every
// import, whatever file the people come from.
namespace kithly::exchange {

struct AddOutcome {
  std::string file_error;      // a file operation failed: nothing was imported
  std::size_t people = 0;      // people added
  std::size_t categories = 0;  // categories added to CATEGORY
  // People whose last name, first name and birthday a person in the book already has, and
  // people who repeat one given before them in the same import; added, or left out with
  // skip_existing.
  std::size_t existing = 0;
  std::size_t repeated = 0;
  std::size_t changed = 0;  // people put over their records
};

// The people are added in order, with every category that CATEGORY does not hold yet and
// the card store's entry of each person, in one batch per file that finish() commits or
// rolls back. The files are opened (or made)
// with the first person, so that an import that adds no one leaves the folder as it was;
// files made for an import that then fails are removed again.
// `files` are bound to the program's record buffers.
class PeopleBatch {
 public:
  PeopleBatch(book::ProgramFiles& files, bool skip_existing);
  ~PeopleBatch();  // rolls back what finish() did not keep
  PeopleBatch(const PeopleBatch&) = delete;
  PeopleBatch& operator=(const PeopleBatch&) = delete;

  // `which` names the person in an error ("line 4", "person 3"). `payload` is the card
  // store's entry of the person (book/card_store.h), beginning with its UID line; empty for
  // a person who brings nothing but a new identity. Nothing more is added after a file
  // error.
  void add(const book::NamesBuffer& person, const std::string& which,
           const std::string& payload = "");
  // Puts `person` over NAMES record `record`, with `payload` as their card store's entry
  // and their category added as for an add.
  void change(std::uint32_t record, const book::NamesBuffer& person, const std::string& which,
              const std::string& payload);
  // Commits when `keep` and nothing failed, else rolls back; the outcome is final.
  const AddOutcome& finish(bool keep);
  const AddOutcome& outcome() const { return outcome_; }

 private:
  bool begin();
  void add_category(const book::NamesBuffer& person, const std::string& which);
  bool in_book(const book::NamesBuffer& person);
  bool same_person_in_book(const book::NamesBuffer& person);
  bool added_by_this_import(std::uint32_t record_number) const;
  void fail(store::KeyedFile& file, const std::string& what);
  void roll_back();
  void unmake_new_files();

  book::ProgramFiles& files_;
  book::CardStore cards_;
  bool skip_existing_;
  bool begun_ = false;
  AddOutcome outcome_;
  std::set<std::string> known_categories_;
  std::vector<store::KeyedFile*> made_;  // files this import created
  // Records past this number, and the free ones reused, are people of this import.
  std::uint32_t highest_before_ = 0;
  std::set<std::uint32_t> reused_;
};

}  // namespace kithly::exchange
