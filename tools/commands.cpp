#include "commands.h"

#include <cstdio>
#include <iostream>
#include <memory>

#include "book/buffers.h"
#include "book/program_files.h"
#include "exchange/names_export.h"
#include "exchange/names_import.h"
#include "platform/file_system.h"
#include "platform/folder_status.h"
#include "platform/posix_file_system.h"
#include "platform/stream_input.h"
#include "store/file_check.h"

namespace kithly::tool {

namespace {

constexpr int kDone = 0;
constexpr int kNotConsistent = 1;
constexpr int kCannotOpen = 2;

int file_failure(const store::KeyedFile& file, const char* what) {
  const char* hint =
      file.error_code() == store::error::kRebuildKeys ? " (kithly-tool rebuild)" : "";
  std::fprintf(stderr, "kithly-tool: %s: %s: %s%s\n", file.name().c_str(), what,
               file.error_text().c_str(), hint);
  return kCannotOpen;
}

// The CSV from a file or any stream; "-" is standard input.
bool read_csv(const std::string& path, std::string& text, std::string& error) {
  const platform::FileStatus status =
      path == "-" ? platform::read_standard_input(text) : platform::read_stream(path, text);
  if (status == platform::FileStatus::ok) return true;
  error = status == platform::FileStatus::not_found           ? "no such file"
          : status == platform::FileStatus::permission_denied ? "permission denied"
          : status == platform::FileStatus::is_directory      ? "is a folder, not a CSV file"
                                                              : "cannot be read";
  return false;
}

// A folder that is not there is named as such, not as a data file that cannot be opened.
bool folder_is_there(const std::string& directory) {
  const platform::FileStatus status = platform::folder_status(directory);
  if (status == platform::FileStatus::ok) return true;
  const char* why = status == platform::FileStatus::not_found     ? "no such folder"
                    : status == platform::FileStatus::not_regular ? "not a folder"
                                                                  : "the folder cannot be read";
  std::fprintf(stderr, "kithly-tool: %s: %s\n", directory.c_str(), why);
  return false;
}

}  // namespace

int rebuild(const std::string& directory) {
  if (!folder_is_there(directory)) return kCannotOpen;
  platform::PosixFileSystem files;
  book::ProgramFiles program(files, directory);
  for (store::KeyedFile* file : {&program.names(), &program.category()}) {
    file->open();
    if (file->error_code() != store::error::kNone &&
        file->error_code() != store::error::kRebuildKeys)
      return file_failure(*file, "cannot open");
    file->rebuild_keys();
    if (file->error_code() != store::error::kNone) return file_failure(*file, "cannot rebuild");
    std::printf("%s: keys rebuilt, %u records\n", file->name().c_str(), file->record_count());
    file->close();
  }
  return kDone;
}

int export_csv(const std::string& directory) {
  if (!folder_is_there(directory)) return kCannotOpen;
  platform::PosixFileSystem files;
  book::ProgramFiles program(files, directory);
  store::KeyedFile& names = program.names();
  names.open();
  if (names.error_code() != store::error::kNone) return file_failure(names, "cannot open");
  std::string error;
  if (!exchange::export_names(names, book::NAM, std::cout, error)) {
    std::fprintf(stderr, "kithly-tool: %s\n", error.c_str());
    return kCannotOpen;
  }
  std::cout.flush();
  return kDone;
}

int import_csv(const std::string& directory, const std::string& csv_path) {
  if (!folder_is_there(directory)) return kCannotOpen;
  platform::PosixFileSystem files;
  std::string csv, error;
  if (!read_csv(csv_path, csv, error)) {
    std::fprintf(stderr, "kithly-tool: %s: %s\n", csv_path.c_str(), error.c_str());
    return kCannotOpen;
  }
  exchange::ImportOutcome outcome;
  // Rows that do not fit are reported before any file is created.
  outcome.row_errors = exchange::read_names_csv(csv, [](const book::NamesBuffer&, std::size_t) {});
  if (outcome.row_errors.empty()) {
    book::ProgramFiles program(files, directory);
    for (store::KeyedFile* file : {&program.names(), &program.category(), &program.setup()})
      if (book::open_or_create(*file) != store::error::kNone)
        return file_failure(*file, "cannot open");
    outcome = exchange::import_names(program, csv);
  }
  constexpr std::size_t kErrorsShown = 50;
  for (std::size_t i = 0; i < outcome.row_errors.size() && i < kErrorsShown; ++i)
    std::fprintf(stderr, "kithly-tool: %s: %s\n", csv_path.c_str(),
                 outcome.row_errors[i].text().c_str());
  if (outcome.row_errors.size() > kErrorsShown)
    std::fprintf(stderr, "kithly-tool: %s: and %zu more errors\n", csv_path.c_str(),
                 outcome.row_errors.size() - kErrorsShown);
  if (!outcome.row_errors.empty()) {
    std::fprintf(stderr, "kithly-tool: nothing was imported\n");
    return kNotConsistent;
  }
  if (!outcome.file_error.empty()) {
    std::fprintf(stderr, "kithly-tool: %s; no one was imported\n", outcome.file_error.c_str());
    return kCannotOpen;
  }
  std::printf("%zu people imported, %zu categories added\n", outcome.people, outcome.categories);
  return kDone;
}

int check(const std::string& directory) {
  if (!folder_is_there(directory)) return kCannotOpen;
  platform::PosixFileSystem files;
  int exit_code = kDone;
  for (const store::FileDef* def :
       {&book::names_def(), &book::category_def(), &book::setup_def()}) {
    store::CheckResult result = store::check_file(*def, files, directory);
    std::printf("%s\n", result.summary.c_str());
    for (const std::string& problem : result.problems) std::printf("  %s\n", problem.c_str());
    if (result.outcome == store::CheckResult::Outcome::cannot_open) exit_code = kCannotOpen;
    if (result.outcome == store::CheckResult::Outcome::inconsistent && exit_code == kDone)
      exit_code = kNotConsistent;
  }
  return exit_code;
}

}  // namespace kithly::tool
