#include <optional>
#include <vector>

#include "base/code_page_437.h"
#include "book/card_identity.h"
#include "book/globals.h"
#include "book/program_files.h"
#include "commands.h"
#include "exchange/mail_sender.h"
#include "exchange/memo_labels.h"
#include "exchange/sender_card.h"
#include "exchange/vcard_names_import.h"
#include "exit_codes.h"
#include "files_closed.h"
#include "platform/posix_file_system.h"
#include "platform/stream_input.h"
#include "say.h"
#include "stream_text.h"

namespace kithly::tool {

namespace {

constexpr int kNoSender = kNotConsistent;

// A header longer than this is no mail's; its start is read all the same.
constexpr std::size_t kLongestHeader = std::size_t{1} << 20;

// The header of the mail on standard input. The rest is read to its end and not kept, so
// that the mail program piping it sees the whole mail taken.
bool read_header(std::string& header) {
  platform::StreamReader input;
  platform::FileStatus status = input.open("-");
  std::vector<char> chunk(64 * 1024);
  bool whole = false;
  for (std::size_t got = 1; status == platform::FileStatus::ok && got > 0;) {
    status = input.read(chunk.data(), chunk.size(), got);
    if (whole || header.size() >= kLongestHeader) continue;
    header.append(chunk.data(), got);
    if (std::optional<std::size_t> end = exchange::header_end(header)) {
      header.resize(*end);
      whole = true;
    }
  }
  if (status == platform::FileStatus::ok) return true;
  say("standard input: " + stream_failure(status));
  return false;
}

bool same_address(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

// The name of the first person with `address` among the e-mail lines of their memo;
// nullopt when no one has it, or when the book could not be read to its end (`failed`).
std::optional<std::string> holder_of(store::KeyedFile& names, const std::string& address,
                                     bool& failed) {
  names.set_start(book::NAM_BY_LNAME);
  while (!names.eof()) {
    names.next();
    if (names.error_code() != store::error::kNone) {
      say(names.name() + ": cannot be read: " + names.error_text());
      failed = true;
      return std::nullopt;
    }
    for (const std::string& known : exchange::email_addresses(book::NAM.MEMO)) {
      if (!same_address(base::cp437_to_utf8(known), address)) continue;
      std::string name =
          book::NAM.FULL_NAME.blank() ? book::NAM.COMPANY.clip() : book::NAM.FULL_NAME.clip();
      name.erase(0, name.find_first_not_of(' '));  // a full name without a first name
      return base::cp437_to_utf8(name);
    }
  }
  return std::nullopt;
}

// Adds the sender to the open book, unless someone there has the address already.
int add_sender(book::ProgramFiles& program, const exchange::MailSender& sender, bool made) {
  store::KeyedFile& names = program.names();
  bool failed = false;
  if (std::optional<std::string> holder = holder_of(names, sender.address, failed)) {
    tell(sender.address + " is already in the book as " + *holder);
    return kDone;
  }
  if (failed) return kCannotOpen;

  const std::string card = exchange::sender_card(sender);
  exchange::TextInMemory text(card);
  exchange::TextConversion conversion;
  exchange::VcardImportOutcome outcome = exchange::import_vcards(
      program, text, conversion, {.all_or_nothing = true, .new_uid = book::new_uid, .notice = {}},
      nullptr);
  if (!outcome.ok()) {
    for (const std::string& error : outcome.errors) say("the sender: " + error);
    if (!outcome.added.file_error.empty()) say(outcome.added.file_error);
    if (made) names.unmake();
    say("no one was added");
    return outcome.added.file_error.empty() ? kNoSender : kCannotOpen;
  }
  const std::string shown = sender.name.empty() ? sender.address : sender.name;
  tell("added " + holder_of(names, sender.address, failed).value_or(shown) + " <" + sender.address +
       ">");
  return kDone;
}

}  // namespace

int add_email(const std::string& directory) {
  std::string header;
  if (!read_header(header)) return kCannotOpen;
  const exchange::SenderReading reading = exchange::mail_sender(header);
  if (!reading.notice.empty()) say(reading.notice);
  if (!reading.sender) {
    say(reading.why_not + "; no one was added");
    return kNoSender;
  }
  const exchange::MailSender& sender = *reading.sender;
  if (!base::utf8_to_cp437(sender.address)) {
    say("the sender's address " + sender.address +
        " has characters that the PC character set lacks; no one was added");
    return kNoSender;
  }

  platform::PosixFileSystem files;
  book::ProgramFiles program(files, directory);
  store::KeyedFile& names = program.names();
  bool made = false;
  if (book::open_or_create(names, &made) != store::error::kNone) {
    if (names.error_detail() == store::kHeldByAnotherProgram)
      say("KITHLY has the folder open: close it and add the sender again");
    else
      say(names.name() + ": cannot open: " + names.error_text());
    return kCannotOpen;
  }
  return files_closed(program, add_sender(program, sender, made));
}

}  // namespace kithly::tool
