#include "platform/replacing_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/write_all.h"

namespace kithly::platform {
namespace {

std::string system_error(int error_number) {
  return std::strerror(error_number);
}

// The file a link leads to; the path itself when it is no link or does not exist yet.
std::string file_behind(const std::string& path) {
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return path;
  std::string file(resolved);
  std::free(resolved);
  return file;
}

class ReplacingFileJob : public PrintJob {
 public:
  ReplacingFileJob(int fd, std::string path, std::string target, std::string temporary)
      : fd_(fd),
        path_(std::move(path)),
        target_(std::move(target)),
        temporary_(std::move(temporary)) {}
  ~ReplacingFileJob() override { discard(); }

  std::size_t write(std::string_view bytes) override {
    if (fd_ < 0) {
      fail("the printer file " + path_ + " is closed");
      return 0;
    }
    const std::size_t done = write_all(fd_, bytes);
    if (done < bytes.size()) fail("cannot write to " + path_ + ": " + system_error(errno));
    return done;
  }

  bool can_take_back() const override { return true; }
  void give_up() override { discard(); }

  // The new file is on the disk before it takes the old one's place, so that a crash
  // leaves the one or the other whole.
  bool finish() override {
    if (fd_ < 0) return error_.empty();
    const bool stored = ::fsync(fd_) == 0;
    const int cause = errno;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (!stored || !closed) {
      discard();
      return fail("cannot write to " + path_ + ": " + system_error(stored ? errno : cause));
    }
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
      const int rename_error = errno;
      discard();
      return fail("cannot put the new " + path_ + " in place: " + system_error(rename_error));
    }
    temporary_.clear();
    return true;
  }

  std::string error() const override { return error_; }

 private:
  void discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
  }

  bool fail(std::string message) {
    error_ = std::move(message);
    return false;
  }

  int fd_;
  std::string path_;  // as the user named it
  std::string target_;
  std::string temporary_;
  std::string error_;
};

}  // namespace

std::unique_ptr<PrintJob> open_replacing_file(const std::string& path, std::string& error) {
  const std::string target = file_behind(path);
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string temporary = folder + "." + name + ".XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    error = "cannot open " + path + " for printing: " + system_error(errno);
    return nullptr;
  }
  // The new file keeps the permissions of the one it replaces; a first one is the owner's.
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);
  return std::make_unique<ReplacingFileJob>(fd, path, target, std::move(temporary));
}

}  // namespace kithly::platform
