#pragma once

#include <gtest/gtest.h>

#include "book/program_files.h"
#include "platform_doubles/memory_file_system.h"

namespace kithly::testing {

// A test with the program's files open on a new book in an in-memory file system.
class BookInMemory : public ::testing::Test {
 protected:
  void SetUp() override {
    files_ = &book::install_program_files(disk_, "/data");
    for (store::KeyedFile* f :
         {&files_->names(), &files_->category(), &files_->setup(), &files_->cards()})
      ASSERT_EQ(book::open_or_create(*f), 0) << f->name();
  }
  void TearDown() override { book::remove_program_files(); }

  platform::MemoryFileSystem disk_;
  book::ProgramFiles* files_ = nullptr;
};

}  // namespace kithly::testing
