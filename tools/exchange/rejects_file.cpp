#include "exchange/rejects_file.h"

#include "exchange/write_failure.h"

namespace kithly::exchange {

namespace {

constexpr std::size_t kWrittenAtOnce = 64 * 1024;

// Whether `path` ends with `end` (in small letters), in any case.
bool ends_with(const std::string& path, std::string_view end) {
  if (path.size() < end.size()) return false;
  for (std::size_t i = 0; i < end.size(); ++i) {
    char c = path[path.size() - end.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != end[i]) return false;
  }
  return true;
}

}  // namespace

RejectsFile::RejectsFile(platform::FileSystem& files, std::string path)
    : files_(files), path_(std::move(path)), temp_(path_ + ".TMP") {}

RejectsFile::~RejectsFile() {
  if (file_ && !kept_) {
    file_.reset();
    static_cast<void>(files_.remove(temp_));
  }
}

void RejectsFile::write(std::string_view text) {
  if (status_ != platform::FileStatus::ok) return;
  pending_ += text;
  if (pending_.size() >= kWrittenAtOnce) flush();
}

bool RejectsFile::flush() {
  if (status_ == platform::FileStatus::ok && !file_)
    status_ = files_.open(temp_, platform::OpenMode::create_trunc, file_);
  if (status_ == platform::FileStatus::ok && !pending_.empty()) {
    status_ = file_->write(
        written_, {reinterpret_cast<const std::uint8_t*>(pending_.data()), pending_.size()});
    written_ += pending_.size();
  }
  pending_.clear();
  return status_ == platform::FileStatus::ok;
}

bool RejectsFile::keep(std::string& error) {
  if (!any() && status_ == platform::FileStatus::ok) return true;
  if (flush()) status_ = file_->sync();
  if (status_ == platform::FileStatus::ok) {
    file_.reset();
    status_ = files_.rename(temp_, path_);
    const std::size_t slash = path_.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path_.substr(0, slash + 1);
    if (status_ == platform::FileStatus::ok) status_ = files_.sync_directory(folder);
    kept_ = status_ == platform::FileStatus::ok;
    if (!kept_) static_cast<void>(files_.remove(temp_));
  }
  if (!kept_) error = path_ + ": " + write_failure_text(status_);
  return kept_;
}

std::string rejects_path(const std::string& path, bool named_file, std::string_view extension) {
  const std::string dot = "." + std::string(extension);
  // /dev/stdin and /dev/fd/N of the shell's <(...) name no folder to write in.
  if (!named_file || path.starts_with("/dev/") || path.starts_with("/proc/"))
    return "kithly-rejected" + dot;
  return (ends_with(path, dot) ? path.substr(0, path.size() - dot.size()) : path) + ".rejected" +
         dot;
}

}  // namespace kithly::exchange
