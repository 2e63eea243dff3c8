#include "app/run_program.h"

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
    return {exit.code, exit.reason};
  }
  return {};
}

}  // namespace kithly::app
