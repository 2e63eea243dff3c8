#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_system.h"

// A file system and a file that hand every call on to another, for the doubles of tests that
// watch or change a few calls: a double overrides those alone, and a call added to the
// interface is handed on here once.
namespace kithly::platform {

class ForwardingFile : public File {
 public:
  explicit ForwardingFile(std::unique_ptr<File> file) : file_(std::move(file)) {}

  FileStatus read(std::uint64_t offset, std::span<std::uint8_t> out, std::size_t& got) override {
    return file_->read(offset, out, got);
  }
  FileStatus write(std::uint64_t offset, std::span<const std::uint8_t> data) override {
    return file_->write(offset, data);
  }
  FileStatus sync() override { return file_->sync(); }
  FileStatus sync_data() override { return file_->sync_data(); }
  FileStatus size(std::uint64_t& out) override { return file_->size(out); }
  FileStatus known_size(std::uint64_t& out) override { return file_->known_size(out); }
  FileStatus truncate(std::uint64_t size) override { return file_->truncate(size); }
  FileStatus lock(LockKind kind) override { return file_->lock(kind); }
  FileStatus record_lock(LockKind kind) override { return file_->record_lock(kind); }
  FileStatus record_unlock() override { return file_->record_unlock(); }
  void keep_little_in_memory(bool on) override { file_->keep_little_in_memory(on); }
  void let_go_of_read_pages() override { file_->let_go_of_read_pages(); }
  void prefetch(std::uint64_t offset, std::size_t size) override { file_->prefetch(offset, size); }

 protected:
  std::unique_ptr<File> file_;
};

class ForwardingFileSystem : public FileSystem {
 public:
  explicit ForwardingFileSystem(FileSystem& inner) : inner_(inner) {}

  FileStatus open(const std::string& path, OpenMode mode, std::unique_ptr<File>& out) override {
    return inner_.open(path, mode, out);
  }
  FileStatus rename(const std::string& from, const std::string& to) override {
    return inner_.rename(from, to);
  }
  FileStatus remove(const std::string& path) override { return inner_.remove(path); }
  bool exists(const std::string& path) override { return inner_.exists(path); }
  FileStatus sync_directory(const std::string& directory) override {
    return inner_.sync_directory(directory);
  }
  FileStatus sync_disk(const std::string& directory) override {
    return inner_.sync_disk(directory);
  }
  FileStatus list_files(const std::string& directory, std::vector<std::string>& names) override {
    return inner_.list_files(directory, names);
  }
  FileStatus make_directory(const std::string& directory) override {
    return inner_.make_directory(directory);
  }
  FolderOwnership folder_ownership(const std::string& directory) override {
    return inner_.folder_ownership(directory);
  }
  std::uint64_t new_identity() override { return inner_.new_identity(); }

 protected:
  FileSystem& inner_;
};

}  // namespace kithly::platform
