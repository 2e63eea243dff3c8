#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/printed_pages.h"
#include "commands.h"
#include "counted.h"
#include "exchange/write_failure.h"
#include "exit_codes.h"
#include "platform/file_system.h"
#include "platform/folder_status.h"
#include "platform/paper_size.h"
#include "platform/pdf_document.h"
#include "platform/posix_file_system.h"
#include "platform/stream_input.h"
#include "say.h"

namespace kithly::tool {

namespace {

// A file or any stream read to its end; "-" is standard input.
bool read_input(const std::string& path, std::string& text, std::string& error) {
  const platform::FileStatus status =
      path == "-" ? platform::read_standard_input(text) : platform::read_stream(path, text);
  if (status == platform::FileStatus::ok) return true;
  error = status == platform::FileStatus::not_found           ? "no such file"
          : status == platform::FileStatus::permission_denied ? "permission denied"
          : status == platform::FileStatus::is_directory      ? "is a folder, not a CSV file"
                                                              : "cannot be read";
  return false;
}

bool write_whole_file(platform::FileSystem& files, const std::string& path,
                      const std::string& bytes, std::string& error) {
  std::unique_ptr<platform::File> file;
  platform::FileStatus status = files.open(path, platform::OpenMode::create_trunc, file);
  if (status == platform::FileStatus::ok)
    status = file->write(0, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  if (status == platform::FileStatus::ok) status = file->sync();
  if (status == platform::FileStatus::ok) return true;
  error = exchange::write_failure_text(status);
  return false;
}

}  // namespace

int print_pdf(const std::string& printed, const std::string& pdf_path) {
  platform::PosixFileSystem files;
  const std::string stream_path = platform::folder_status(printed) == platform::FileStatus::ok
                                      ? platform::join_path(printed, "KITHLY.PRN")
                                      : printed;
  if (platform::same_file(stream_path, pdf_path)) {
    say(pdf_path + ": the PDF would replace the printed reports");
    return kCannotOpen;
  }
  std::string stream, error;
  if (!read_input(stream_path, stream, error)) {
    say(stream_path + ": " + error);
    return kCannotOpen;
  }
  const std::vector<base::PrintedPage> pages = base::printed_pages(stream);
  if (pages.empty()) {
    say(stream_path + ": no page was printed");
    return kNotConsistent;
  }
  std::string pdf;
  if (!platform::make_pdf(pages, platform::this_machines_paper(), pdf, error)) {
    say(error);
    return kCannotOpen;
  }
  if (!write_whole_file(files, pdf_path, pdf, error)) {
    say(pdf_path + ": " + error);
    return kCannotOpen;
  }
  std::printf("kithly-tool: %s\n", counted(pages.size(), "page", "pages").c_str());
  return kDone;
}

}  // namespace kithly::tool
