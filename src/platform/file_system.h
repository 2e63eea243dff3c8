#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

// The files the data-file layer works on: whole-file handles with positioned reads and
// writes, syncs, and an advisory lock, behind one interface so that tests can run on a
// file system in memory that fails or loses power on request. It also hands out the
// identities that tie the files of one data file together.
namespace kithly::platform {

enum class FileStatus {
  ok,
  not_found,          // the file (or its directory) does not exist
  permission_denied,  // the system refused access
  locked,             // another open file holds a conflicting lock
  no_space,           // the disk (or quota) is full
  exists,             // create_new on a name that is taken
  symbolic_link,      // the name is a symbolic link, which is never followed
  not_regular,        // a FIFO, device or socket where a file is wanted
  is_directory,       // a folder where a file is wanted
  io_error,           // anything else
};

// Only regular files are opened, never through a symbolic link, and a file is always
// created new: create_trunc puts a new file in place of a regular file of that name, so
// that nothing written reaches another name of the old one.
enum class OpenMode {
  read_only,
  // Read-only, every read a call to the system and none through a map, so that a file read
  // through once leaves none of its pages counted in the reader's memory.
  read_only_unmapped,
  read_write,   // existing file
  create_new,   // read-write; fails with `exists` when the name is taken
  create_trunc  // read-write; a new empty file, replacing a regular file of that name
};

enum class LockKind { shared, exclusive };

// Who besides the user running the program can change what a folder holds.
struct FolderOwnership {
  FileStatus status = FileStatus::ok;  // not_found when there is no folder to judge
  bool open_to_all = false;            // anyone may add, remove and rename its files
  bool foreign = false;  // another user owns it (a folder of root's never counts as foreign)
  std::string owner;     // the owner's login name, or its number when it has none
};

class File {
 public:
  virtual ~File() = default;
  // Reads up to out.size() bytes at `offset`; `got` is short only at the end of the file.
  virtual FileStatus read(std::uint64_t offset, std::span<std::uint8_t> out, std::size_t& got) = 0;
  // Writes all of `data` at `offset`, growing the file when needed. On failure an unknown
  // prefix of the bytes may have been written.
  virtual FileStatus write(std::uint64_t offset, std::span<const std::uint8_t> data) = 0;
  // Makes the file's contents and size durable.
  virtual FileStatus sync() = 0;
  // Makes the contents durable and whatever reading them back needs, the size included,
  // but not the times: an overwrite of bytes already on disk then writes them alone.
  virtual FileStatus sync_data() = 0;
  virtual FileStatus size(std::uint64_t& out) = 0;
  // The size as this File has seen it, without asking the system again when it can: from
  // its open or its last lock, and its own writes and truncations since. It misses what
  // another program wrote meanwhile without a lock, so it suits a file no other program
  // writes while this one holds it, as the files of a data file under its lock.
  virtual FileStatus known_size(std::uint64_t& out) { return size(out); }
  virtual FileStatus truncate(std::uint64_t size) = 0;
  // Takes the lock without waiting: `locked` when another open file holds a conflicting
  // one. The lock is released when the File is destroyed.
  virtual FileStatus lock(LockKind kind) = 0;
  // A second lock over the whole file, apart from lock(), for a short stretch: it waits
  // while another open file holds a conflicting one (the in-memory file system cannot wait,
  // and answers `locked`). Released by record_unlock() or when the File is destroyed.
  virtual FileStatus record_lock(LockKind kind) = 0;
  virtual FileStatus record_unlock() = 0;
  // While on, reads keep little of the file in memory however much of it they cover; for
  // work that goes through a file larger than the memory it may take.
  virtual void keep_little_in_memory(bool on) { static_cast<void>(on); }
  // A hint that the bytes at `offset` are to be read soon, so that the reads after it need
  // not wait for them one by one. It changes nothing and may do nothing.
  virtual void prefetch(std::uint64_t /*offset*/, std::size_t /*size*/) {}
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Files created here are readable and writable by the owner only (mode 0600); made by
  // root, they belong to the owner and group of their folder.
  virtual FileStatus open(const std::string& path, OpenMode mode, std::unique_ptr<File>& out) = 0;
  // Replaces `to` atomically when it exists.
  virtual FileStatus rename(const std::string& from, const std::string& to) = 0;
  virtual FileStatus remove(const std::string& path) = 0;
  virtual bool exists(const std::string& path) = 0;
  // Makes creations, renames and removals in the directory durable.
  virtual FileStatus sync_directory(const std::string& directory) = 0;
  // The names of the regular files in `directory` (links, folders and the rest left out),
  // in no set order.
  virtual FileStatus list_files(const std::string& directory, std::vector<std::string>& names) = 0;
  // Makes `directory`, owner-only, when nothing is there; ok when it is a folder already.
  virtual FileStatus make_directory(const std::string& directory) = 0;
  // Who owns `directory` (the working directory when empty) and who may write in it.
  virtual FolderOwnership folder_ownership(const std::string& directory) = 0;
  // A value for a new set of files (a data file with its memo, log and keys) that tells it
  // from every other set, so that a file of another set is never taken for one of its own.
  virtual std::uint64_t new_identity() = 0;
};

// `directory` + "/" + `name`; the name alone when the directory is empty.
inline std::string join_path(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  if (directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

}  // namespace kithly::platform
