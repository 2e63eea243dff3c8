#include "app/run_program.h"

#include <string>
#include <vector>

#include "book/program_files.h"
#include "print/device_error_prompt.h"
#include "print/report_devices.h"
#include "screen/program_exit.h"
#include "screen/screen.h"

namespace kithly::app {
namespace {

// Closes the data files however the run ends, so that the next start finds them whole and
// needs no rebuild.
struct FilesOfTheRun {
  FilesOfTheRun(platform::FileSystem& files, const std::string& directory) {
    book::install_program_files(files, directory);
  }
  ~FilesOfTheRun() { book::remove_program_files(); }
  FilesOfTheRun(const FilesOfTheRun&) = delete;
  FilesOfTheRun& operator=(const FilesOfTheRun&) = delete;
};

std::string cannot_close(const store::KeyedFile& file) {
  return "Cannot Close " + file.name() + " - Error: " + file.error_text();
}

// A failing disk can refuse the last writes and syncs of a close. Every save is kept all the
// same (the next start applies what the log holds), but the user must learn of the disk: a
// stop message for each file, then the program ends with the stop's exit code, the messages
// going to standard error after the run's own reason.
ProgramEnd closing_told(ProgramEnd end) {
  const std::vector<const store::KeyedFile*> failed = book::close_program_files();
  if (failed.empty()) return end;
  try {
    for (const store::KeyedFile* file : failed) screen::stop(cannot_close(*file));
  } catch (const screen::ProgramExit&) {
    // Esc, or the terminal gone: the program is ending either way.
  }
  end.exit_code = screen::kStoppedExitCode;
  for (const store::KeyedFile* file : failed)
    end.reason += (end.reason.empty() ? "" : "\n") + cannot_close(*file);
  end.reason += "\nEvery save is kept, but the disk may be failing.";
  return end;
}

}  // namespace

ProgramEnd run_program(platform::Platform& platform, const std::string& directory,
                       const std::function<void()>& main_procedure) {
  screen::install(platform);
  print::install_report_platform(platform);
  print::set_device_error_handler(print::device_error_prompt);
  FilesOfTheRun files(platform.files, directory);
  try {
    main_procedure();
  } catch (const screen::ProgramExit& exit) {
    return closing_told({exit.code, exit.reason});
  }
  return closing_told({});
}

}  // namespace kithly::app
