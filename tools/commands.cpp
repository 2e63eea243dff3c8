#include "commands.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "book/buffers.h"
#include "book/program_files.h"
#include "exchange/names_export.h"
#include "exchange/names_import.h"
#include "platform/file_system.h"
#include "platform/posix_file_system.h"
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

// "1 person", "2 people".
std::string counted(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

bool read_whole_file(platform::FileSystem& files, const std::string& path, std::string& text,
                     std::string& error) {
  std::unique_ptr<platform::File> file;
  platform::FileStatus status = files.open(path, platform::OpenMode::read_only, file);
  std::uint64_t size = 0;
  if (status == platform::FileStatus::ok) status = file->size(size);
  if (status == platform::FileStatus::ok) {
    text.resize(size);
    std::size_t got = 0;
    status = file->read(0, {reinterpret_cast<std::uint8_t*>(text.data()), text.size()}, got);
    text.resize(got);
  }
  if (status == platform::FileStatus::ok) return true;
  error = status == platform::FileStatus::not_found           ? "no such file"
          : status == platform::FileStatus::permission_denied ? "permission denied"
                                                              : "cannot be read";
  return false;
}

}  // namespace

int rebuild(const std::string& directory) {
  platform::PosixFileSystem files;
  book::ProgramFiles program(files, directory);
  for (store::KeyedFile* file : {&program.names(), &program.category()}) {
    file->open();
    if (file->error_code() != store::error::kNone &&
        file->error_code() != store::error::kRebuildKeys)
      return file_failure(*file, "cannot open");
    file->rebuild_keys();
    if (file->error_code() != store::error::kNone) return file_failure(*file, "cannot rebuild");
    std::printf("kithly-tool: %s: keys rebuilt, %s\n", file->name().c_str(),
                counted(file->record_count(), "record", "records").c_str());
    file->close();
  }
  return kDone;
}

int export_csv(const std::string& directory) {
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
  platform::PosixFileSystem files;
  std::string csv, error;
  if (!read_whole_file(files, csv_path, csv, error)) {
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
    std::fprintf(stderr, "kithly-tool: %s: and %s more\n", csv_path.c_str(),
                 counted(outcome.row_errors.size() - kErrorsShown, "error", "errors").c_str());
  if (!outcome.row_errors.empty()) {
    std::fprintf(stderr, "kithly-tool: nothing was imported\n");
    return kNotConsistent;
  }
  if (!outcome.file_error.empty()) {
    std::fprintf(stderr, "kithly-tool: %s; no one was imported\n", outcome.file_error.c_str());
    return kCannotOpen;
  }
  std::printf("kithly-tool: %s imported, %s added\n",
              counted(outcome.people, "person", "people").c_str(),
              counted(outcome.categories, "category", "categories").c_str());
  return kDone;
}

int check(const std::string& directory) {
  platform::PosixFileSystem files;
  int exit_code = kDone;
  for (const store::FileDef* def :
       {&book::names_def(), &book::category_def(), &book::setup_def()}) {
    store::CheckResult result = store::check_file(*def, files, directory);
    std::printf("kithly-tool: %s\n", result.summary.c_str());
    for (const std::string& problem : result.problems)
      std::printf("kithly-tool: %s: %s\n", def->name.c_str(), problem.c_str());
    if (result.outcome == store::CheckResult::Outcome::cannot_open) exit_code = kCannotOpen;
    if (result.outcome == store::CheckResult::Outcome::inconsistent && exit_code == kDone)
      exit_code = kNotConsistent;
  }
  return exit_code;
}

}  // namespace kithly::tool
