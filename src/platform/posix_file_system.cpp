#include "platform/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "base/bytes.h"
#include "platform/folder_status.h"
#include "platform/mapped_copy.h"
#include "platform/random_bytes.h"

namespace kithly::platform {

FileStatus from_errno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return FileStatus::not_found;
    case EACCES:
    case EPERM:
    case EROFS:
      return FileStatus::permission_denied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return FileStatus::no_space;
    case EEXIST:
      return FileStatus::exists;
    case ELOOP:
      return FileStatus::symbolic_link;
    case EISDIR:
      return FileStatus::is_directory;
    case ENXIO:
      return FileStatus::not_regular;
    case EWOULDBLOCK:
      return FileStatus::locked;
    default:
      return FileStatus::io_error;
  }
}

namespace {

// Reads come from a read-only shared map of the file where they can, so that a read costs
// no system call; the map shows every write at once, as writes and map share the system's
// page cache. Writes never go through the map. The map reaches beyond the end of the file
// so that a growing file is seldom mapped again, and only bytes known to be in the file
// are read from it.
class PosixFile final : public File {
 public:
  PosixFile(int fd, bool mappable, std::uint64_t size_at_open)
      : fd_(fd), mappable_(mappable), known_size_(size_at_open) {}
  ~PosixFile() override {
    unmap();
    ::close(fd_);
  }
  PosixFile(const PosixFile&) = delete;
  PosixFile& operator=(const PosixFile&) = delete;

  FileStatus read(std::uint64_t offset, std::span<std::uint8_t> out, std::size_t& got) override {
    got = 0;
    if (out.empty()) return FileStatus::ok;
    const std::uint64_t end = offset + out.size();
    if (mappable_ && reads_ < kReadsBeforeMap) {
      ++reads_;
    } else if (mappable_ && (end > in_file_ || end > mapped_)) {
      refresh_map();
    }
    // Once the file is read more widely than the map may keep, a small read costs less as a
    // system call than as a fault that brings its pages in again.
    const bool through_map = !keep_little_ || !read_widely_ || out.size() >= kTouchWindow;
    if (through_map && end <= in_file_ && end <= mapped_) {
      if (mapped_copy::copy(out.data(), map_ + offset, out.size())) {
        got = out.size();
        if (keep_little_) count_touched(offset, end);
        return FileStatus::ok;
      }
      in_file_ = 0;  // cut short under the map: the read below finds where it ends now
    }
    while (got < out.size()) {
      ssize_t n =
          ::pread(fd_, out.data() + got, out.size() - got, static_cast<off_t>(offset + got));
      if (n < 0) {
        if (errno == EINTR || (errno == EAGAIN && block_from_now())) continue;
        return from_errno(errno);
      }
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    return FileStatus::ok;
  }

  // Only bytes already in the map: the processor fetches their lines into its cache while
  // the program goes on, and a touch of a page the file no longer has is never faulted.
  void prefetch(std::uint64_t offset, std::size_t size) override {
    const std::uint64_t end = offset + size;
    if (end > in_file_ || end > mapped_) return;
    for (std::uint64_t at = offset & ~std::uint64_t{kLine - 1}; at < end; at += kLine)
      __builtin_prefetch(map_ + at);
  }

  FileStatus write(std::uint64_t offset, std::span<const std::uint8_t> data) override {
    std::size_t done = 0;
    while (done < data.size()) {
      ssize_t n =
          ::pwrite(fd_, data.data() + done, data.size() - done, static_cast<off_t>(offset + done));
      if (n < 0) {
        if (errno == EINTR || (errno == EAGAIN && block_from_now())) continue;
        return from_errno(errno);
      }
      if (n == 0) return FileStatus::no_space;
      done += static_cast<std::size_t>(n);
      in_file_ = std::max(in_file_, offset + done);
      if (known_size_) known_size_ = std::max(*known_size_, offset + done);
    }
    return FileStatus::ok;
  }

  FileStatus sync() override {
    // fsync: everything about the file, its times included.
    while (::fsync(fd_) != 0) {
      if (errno != EINTR) return from_errno(errno);
    }
    return FileStatus::ok;
  }

  FileStatus sync_data() override {
    while (::fdatasync(fd_) != 0) {
      if (errno != EINTR) return from_errno(errno);
    }
    return FileStatus::ok;
  }

  FileStatus size(std::uint64_t& out) override {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return from_errno(errno);
    out = static_cast<std::uint64_t>(st.st_size);
    return FileStatus::ok;
  }

  FileStatus known_size(std::uint64_t& out) override {
    if (!known_size_) {
      std::uint64_t size = 0;
      if (FileStatus status = this->size(size); status != FileStatus::ok) return status;
      known_size_ = size;
    }
    out = *known_size_;
    return FileStatus::ok;
  }

  FileStatus truncate(std::uint64_t size) override {
    in_file_ = std::min(in_file_, size);
    known_size_.reset();
    while (::ftruncate(fd_, static_cast<off_t>(size)) != 0) {
      if (errno != EINTR) return from_errno(errno);
    }
    known_size_ = size;
    return FileStatus::ok;
  }

  void keep_little_in_memory(bool on) override {
    keep_little_ = on;
    touched_ = 0;
    read_widely_ = false;
  }

  // A file of no great size keeps its pages: bringing them in again would cost the next
  // pass more than they take of the memory.
  void let_go_of_read_pages() override {
    if (map_ == nullptr || in_file_ < kKeptAfterAPass) return;
    ::madvise(const_cast<std::uint8_t*>(map_), mapped_, MADV_DONTNEED);
    touched_ = 0;
  }

  // Another program may have changed the file before giving up the lock this one takes.
  FileStatus lock(LockKind kind) override {
    known_size_.reset();
    int operation = (kind == LockKind::exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    while (::flock(fd_, operation) != 0) {
      if (errno == EINTR) continue;
      return errno == EWOULDBLOCK ? FileStatus::locked : from_errno(errno);
    }
    return FileStatus::ok;
  }

  // An open file description lock (fcntl), which flock locks never meet.
  FileStatus record_lock(LockKind kind) override {
    known_size_.reset();
    return set_record_lock(kind == LockKind::exclusive ? F_WRLCK : F_RDLCK);
  }
  FileStatus record_unlock() override { return set_record_lock(F_UNLCK); }

 private:
  // The file is opened not blocking (see open), which Linux ignores for a regular file; a
  // file system that does not ignore it answers EAGAIN, and from then on the file blocks.
  // True when the call is worth trying again.
  bool block_from_now() {
    if (blocking_) return false;
    blocking_ = true;
    const int flags = ::fcntl(fd_, F_GETFL);
    return flags >= 0 && ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) == 0;
  }

  FileStatus set_record_lock(short type) {
    struct flock whole {};
    whole.l_type = type;
    whole.l_whence = SEEK_SET;
    while (::fcntl(fd_, F_OFD_SETLKW, &whole) != 0) {
      if (errno != EINTR) return from_errno(errno);
    }
    return FileStatus::ok;
  }

  // Learns the file's size, and maps it again when it has outgrown the map.
  void refresh_map() {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
      in_file_ = 0;
      return;
    }
    in_file_ = static_cast<std::uint64_t>(st.st_size);
    if (in_file_ <= mapped_ || in_file_ == 0 || map_failed_) return;
    unmap();
    const std::uint64_t length = in_file_ + in_file_ / 2 + kMapHeadroom;
    void* at = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, fd_, 0);
    if (at == MAP_FAILED) {
      map_failed_ = true;
      return;
    }
    mapped_copy::install();
    map_ = static_cast<const std::uint8_t*>(at);
    mapped_ = length;
  }

  // Pages touched through the map count as the program's own memory until they are let
  // go; the page cache keeps them, so letting go of them costs a later read a fault only.
  // A touch may bring in the pages around it, so each counts as a whole window.
  void count_touched(std::uint64_t offset, std::uint64_t end) {
    touched_ += (((end - 1) / kTouchWindow) - (offset / kTouchWindow) + 1) * kTouchWindow;
    if (touched_ < kResidentBudget) return;
    ::madvise(const_cast<std::uint8_t*>(map_), mapped_, MADV_DONTNEED);
    touched_ = 0;
    read_widely_ = true;
  }

  void unmap() {
    if (map_ != nullptr) ::munmap(const_cast<std::uint8_t*>(map_), mapped_);
    map_ = nullptr;
    mapped_ = 0;
    touched_ = 0;
  }

  static constexpr std::uint64_t kMapHeadroom = 1u << 20;
  static constexpr std::uint64_t kTouchWindow = 64u << 10;
  static constexpr std::uint64_t kResidentBudget = 4u << 20;
  static constexpr std::uint64_t kKeptAfterAPass = 64u << 20;
  static constexpr std::uint64_t kLine = 64;
  // A file opened for a few reads is not worth the cost of mapping it.
  static constexpr int kReadsBeforeMap = 64;

  int fd_;
  const bool mappable_;
  const std::uint8_t* map_ = nullptr;
  std::uint64_t mapped_ = 0;
  std::uint64_t in_file_ = 0;  // bytes known to be in the file
  bool map_failed_ = false;
  bool blocking_ = false;
  bool keep_little_ = false;
  bool read_widely_ = false;  // more of the map was touched than kResidentBudget
  int reads_ = 0;
  std::uint64_t touched_ = 0;                // bytes of the map touched since it was last let go
  std::optional<std::uint64_t> known_size_;  // none once a lock may have let others in
};

}  // namespace

namespace {

FileStatus kind_of(const struct stat& st) {
  if (S_ISREG(st.st_mode)) return FileStatus::ok;
  if (S_ISLNK(st.st_mode)) return FileStatus::symbolic_link;
  if (S_ISDIR(st.st_mode)) return FileStatus::is_directory;
  return FileStatus::not_regular;
}

// Removes the regular file a new one is to replace; a link or anything else under the
// name stays and is the answer.
FileStatus remove_to_replace(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? FileStatus::ok : from_errno(errno);
  if (FileStatus kind = kind_of(st); kind != FileStatus::ok) return kind;
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return from_errno(errno);
  return FileStatus::ok;
}

// Run by root in another user's folder (a rebuild, say), a new file takes the folder's owner
// and group, so that the book stays the user's and opens for them after.
FileStatus give_to_folder_owner(int fd, const std::string& path) {
  if (::geteuid() != 0) return FileStatus::ok;
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  struct stat st {};
  if (::stat(folder.c_str(), &st) == 0 && ::fchown(fd, st.st_uid, st.st_gid) == 0)
    return FileStatus::ok;
  const FileStatus refused = from_errno(errno);
  ::unlink(path.c_str());  // made just now, and holding nothing yet
  return refused;
}

}  // namespace

FileStatus PosixFileSystem::open(const std::string& path, OpenMode mode,
                                 std::unique_ptr<File>& out) {
  // Not blocking, so that a FIFO or a device under the name is found by fstat below
  // instead of holding the program in open(). A regular file is left so: Linux ignores the
  // flag for it, and a file system that does not is met in read and write.
  int flags = O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK;
  switch (mode) {
    case OpenMode::read_only:
    case OpenMode::read_only_unmapped:
      flags |= O_RDONLY;
      break;
    case OpenMode::read_write:
      flags |= O_RDWR;
      break;
    case OpenMode::create_new:
      flags |= O_RDWR | O_CREAT | O_EXCL;
      break;
    case OpenMode::create_trunc:
      if (FileStatus removed = remove_to_replace(path); removed != FileStatus::ok) return removed;
      flags |= O_RDWR | O_CREAT | O_EXCL;
      break;
  }
  int fd;
  do {
    fd = ::open(path.c_str(), flags, S_IRUSR | S_IWUSR);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return from_errno(errno);
  struct stat st {};
  FileStatus status = ::fstat(fd, &st) == 0 ? kind_of(st) : from_errno(errno);
  if (status == FileStatus::ok && (flags & O_CREAT) != 0) status = give_to_folder_owner(fd, path);
  if (status != FileStatus::ok) {
    ::close(fd);
    return status;
  }
  out = std::make_unique<PosixFile>(fd, mode != OpenMode::read_only_unmapped,
                                    static_cast<std::uint64_t>(st.st_size));
  return FileStatus::ok;
}

FileStatus PosixFileSystem::rename(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0 ? FileStatus::ok : from_errno(errno);
}

FileStatus PosixFileSystem::remove(const std::string& path) {
  return ::unlink(path.c_str()) == 0 ? FileStatus::ok : from_errno(errno);
}

// A name taken by a symbolic link exists, wherever the link points.
bool PosixFileSystem::exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

FileStatus PosixFileSystem::sync_disk(const std::string& directory) {
  const int fd =
      ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return from_errno(errno);
  const FileStatus status = ::syncfs(fd) == 0 ? FileStatus::ok : from_errno(errno);
  ::close(fd);
  return status;
}

FileStatus PosixFileSystem::list_files(const std::string& directory,
                                       std::vector<std::string>& names) {
  names.clear();
  const int fd =
      ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return from_errno(errno);
  DIR* folder = ::fdopendir(fd);
  if (folder == nullptr) {
    const int error = errno;
    ::close(fd);
    return from_errno(error);
  }
  FileStatus status = FileStatus::ok;
  errno = 0;
  while (const dirent* entry = ::readdir(folder)) {
    struct stat st {};
    if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
      names.emplace_back(entry->d_name);
    errno = 0;
  }
  if (errno != 0) status = from_errno(errno);
  ::closedir(folder);
  return status;
}

FileStatus PosixFileSystem::make_directory(const std::string& directory) {
  if (::mkdir(directory.c_str(), 0700) == 0) return FileStatus::ok;
  if (errno != EEXIST) return from_errno(errno);
  struct stat st {};
  if (::lstat(directory.c_str(), &st) != 0) return from_errno(errno);
  return S_ISDIR(st.st_mode) ? FileStatus::ok : FileStatus::not_regular;
}

FileStatus PosixFileSystem::sync_directory(const std::string& directory) {
  int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return from_errno(errno);
  FileStatus status = FileStatus::ok;
  while (::fsync(fd) != 0) {
    if (errno == EINTR) continue;
    status = from_errno(errno);
    break;
  }
  ::close(fd);
  return status;
}

FolderOwnership PosixFileSystem::folder_ownership(const std::string& directory) {
  return platform::folder_ownership(directory);
}

// The system's source straight: the library's device costs more to set up than the files
// of the open that draws one.
std::uint64_t PosixFileSystem::new_identity() {
  std::uint8_t bytes[8];
  random_bytes(bytes);
  return base::get_u64(bytes);
}

}  // namespace kithly::platform
