/*
 * Builds the devices in a fixed order and hands them out bundled as one Platform. Signal handlers
 * go first, then the display, without which nothing else is built; the keyboard and the speaker's
 * bell both work through that display. A file-wide pointer to the display lets the exit hook close
 * it when the process leaves through exit() without destroying the object.
 */
#include "platform/terminal_platform.h"

#include <cstdlib>

#include "platform/alsa_speaker.h"
#include "platform/directory_resources.h"
#include "platform/paper_size.h"
#include "platform/system_clock.h"
#include "platform/system_printer.h"
#include "platform/terminal_display.h"
#include "platform/terminal_keyboard.h"
#include "platform/terminal_signals.h"

namespace kithly::platform {
namespace {

TerminalDisplay* g_open_display = nullptr;

}  // namespace

void TerminalPlatform::close_at_exit() {
  if (g_open_display != nullptr) g_open_display->close();
}

std::unique_ptr<TerminalPlatform> TerminalPlatform::open(FileSystem& files,
                                                         const std::string& data_folder,
                                                         std::string& error) {
  // Our handlers go first so that the terminal library leaves SIGTERM and SIGINT to us.
  terminal_signals::install();
  std::unique_ptr<TerminalPlatform> machine(new TerminalPlatform());
  machine->display_ = TerminalDisplay::open(error);
  if (!machine->display_) return nullptr;
  // The initialiser of a static runs once, so a second open() in the same process does not
  // register the hook again.
  static const bool registered = std::atexit(close_at_exit) == 0;
  (void)registered;
  g_open_display = machine->display_.get();

  machine->keyboard_ = std::make_unique<TerminalKeyboard>(*machine->display_);
  machine->clock_ = std::make_unique<SystemClock>();
  TerminalDisplay* display = machine->display_.get();
  // display_ is declared first and so destroyed last, which keeps this pointer good for as long as
  // the speaker lives.
  machine->speaker_ = std::make_unique<AlsaSpeaker>([display] { display->bell(); });
  const char* printer = std::getenv("KITHLY_PRINTER");
  const char* format = std::getenv("KITHLY_PRINT_FORMAT");
  machine->printer_ = std::make_unique<SystemPrinter>(printer ? printer : "", data_folder,
                                                      format ? format : "", this_machines_paper());
  machine->resources_ = std::make_unique<DirectoryResources>(program_resource_directories());
  machine->platform_ = std::make_unique<Platform>(
      Platform{*machine->display_, *machine->keyboard_, *machine->clock_, *machine->speaker_,
               *machine->printer_, *machine->resources_, files});
  return machine;
}

TerminalPlatform::~TerminalPlatform() {
  if (display_) display_->close();
  // A later open() may have put another display here, and that one must stay registered.
  if (g_open_display == display_.get()) g_open_display = nullptr;
}

}  // namespace kithly::platform
