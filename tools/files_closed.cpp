#include "files_closed.h"

#include "book/program_files.h"
#include "say.h"

namespace kithly::tool {

namespace {

constexpr int kCannotWrite = 2;

}  // namespace

int files_closed(book::ProgramFiles& program, int exit_code) {
  const auto failed = program.close();
  for (const store::KeyedFile* file : failed)
    say(file->name() + ": cannot close: " + file->error_text() +
        "; every save is kept, but the disk may be failing");
  return failed.empty() ? exit_code : kCannotWrite;
}

}  // namespace kithly::tool
