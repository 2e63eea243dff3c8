#include "app/start_up.h"

#include <string>

#include "app/main_menu.h"
#include "book/folder_refusal.h"
#include "book/program_files.h"
#include "screen/cp437.h"
#include "screen/program_exit.h"
#include "screen/screen.h"

namespace kithly::app {
namespace {

// A second copy finds the files locked by the first.
std::string explanation_of(const store::KeyedFile& file) {
  if (file.error_code() == store::error::kAccessDenied &&
      file.error_detail() == store::kHeldByAnotherProgram) {
    return "The folder is in use by another KITHLY: end that one first.";
  }
  if (file.error_code() == store::error::kNewerVersion)
    return file.error_detail() +
           " was written by a newer KITHLY, which opens it; this one leaves it "
           "as it is.";
  return {};
}

void status_line(const std::string& text) {
  screen::show(25, 1, screen::centre(text, 80));
}

// A rebuild leaves damaged records out of the keys so that every other record can be
// reached; the user is told once, and where to learn which records they are.
void tell_damaged_records(const store::KeyedFile& file, const std::string& name) {
  const std::size_t damaged = file.damaged_records().size();
  if (damaged == 0) return;
  const std::string count =
      std::to_string(damaged) + (damaged == 1 ? " DAMAGED RECORD" : " DAMAGED RECORDS");
  status_line(count + " LEFT OUT OF " + name);
  screen::stop(std::to_string(damaged) + (damaged == 1 ? " damaged record" : " damaged records") +
               " left out of " + name + ": see kithly-tool check");
}

// Records past the end of a file cut short are left out as damaged ones are; the cut stays
// as it is, so the user is told at every start until a save goes past it.
void tell_missing_records(const store::KeyedFile& file, const std::string& name) {
  const std::uint32_t missing = file.missing_records();
  if (missing == 0) return;
  const std::string count = std::to_string(missing);
  status_line(count + (missing == 1 ? " RECORD" : " RECORDS") + " MISSING FROM " + name);
  screen::stop(count + (missing == 1 ? " record" : " records") + " missing from " + name +
               ", which is cut short: see kithly-tool check");
}

// The card store keeps each person's identity beside NAMES, out of sight. One that cannot be
// opened (or made, or its keys rebuilt) never keeps the user from the book: the program goes
// on without it, its people keeping the identities derived from their record numbers, and
// kithly-tool check says what is wrong with it.
void open_card_store() {
  store::KeyedFile& cards = book::CARDS();
  if (book::open_or_create(cards) != store::error::kNone) cards.close();
}

// A sync that failed before the start is told, and the start goes on after Enter. Esc ends the
// program with the line as the tool wrote it, for standard error.
void tell_sync_failure(const std::string& failure) {
  if (failure.empty()) return;
  try {
    screen::stop(screen::to_cp437(failure));
  } catch (screen::ProgramExit& exit) {
    exit.reason = failure;
    throw;
  }
}

}  // namespace

// When screen::stop returns, the loop shows the message again; the way out is the ProgramExit it
// throws. That is caught by reference, so the added explanation stays in the same exception when
// it is thrown on to run_program.
[[noreturn]] void stop_for_good(const std::string& text, const std::string& explanation) {
  try {
    while (true) screen::stop(text);
  } catch (screen::ProgramExit& exit) {
    if (!explanation.empty()) exit.reason += "\n" + explanation;
    throw;
  }
}

void KITHLY(const std::string& sync_failure) {
  screen::force_colour(screen::kLightGrey, screen::kBlack);
  screen::blank();
  screen::help_file("KITHLY.HLP");
  tell_sync_failure(sync_failure);
  G_OPENFILES();
  screen::release_colour();
  MAIN();
}

void G_OPENFILES() {
  book::ProgramFiles& installed = book::installed_program_files();
  const book::FolderRefusal refusal =
      book::folder_refusal(installed.file_system(), installed.directory());
  if (!refusal.stop.empty()) stop_for_good(refusal.stop, refusal.reason);
  G_OPENFILES2(book::NAMES());
  G_OPENFILES2(book::CATEGORY());
  G_OPENFILES2(book::SETUP());
  open_card_store();
  screen::blank();
}

void G_OPENFILES2(store::KeyedFile& file) {
  const base::Text<64> file_name(file.name());
  const std::string name = file_name.clip();
  status_line("OPENING FILE: " + name);
  file.open();
  if (file.error_text().empty()) return;
  switch (file.error_code()) {
    case store::error::kRebuildKeys:
      screen::force_colour(screen::kBlack, screen::kLightGrey);
      status_line("REBUILDING KEY FILES FOR " + name);
      file.rebuild_keys();
      if (!file.error_text().empty())
        stop_for_good("Cannot Build " + name + " - Error: " + file.error_text());
      tell_missing_records(file, name);
      tell_damaged_records(file, name);
      screen::force_colour(screen::kLightGrey, screen::kBlack);
      screen::blank(25, 1, 1, 80);
      return;
    case store::error::kFileNotFound:
      file.create();
      if (!file.error_text().empty())
        stop_for_good("Cannot Create " + name + " - Error: " + file.error_text());
      return;
    case store::error::kMemoNotFound:
      stop_for_good("Cannot Open Memo File for " + name + " - Error: " + file.error_text());
    default:
      stop_for_good("Cannot Open " + name + " - Error: " + file.error_text(), explanation_of(file));
  }
}

}  // namespace kithly::app
