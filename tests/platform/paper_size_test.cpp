/*
 * Checks the order in which machine_paper looks for the paper size: the setting, then the paper
 * file, then Letter.
 */
#include "platform/paper_size.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace kithly::platform {
namespace {

TEST(PaperSize, PapersizeFirstThenThePaperFileThenLetter) {
  const std::filesystem::path file =
      std::filesystem::path(KITHLY_BINARY_DIR) / "paper_size_test_papersize";
  // The comment, blank line and padding must be skipped. The temporary stream closes with this
  // statement, so the file is complete before it is read.
  std::ofstream(file) << "# the paper of this machine\n\n  a4  \n";
  const std::string missing = (std::filesystem::path(KITHLY_BINARY_DIR) / "no-such-file").string();
  struct Case {
    const char* setting;
    std::string paper_file;
    PaperSize paper;
  };
  // An empty setting counts as unset, while the unlisted name "legal" ends in Letter.
  for (const Case& c :
       {Case{"a4", missing, PaperSize::a4}, Case{"A4", missing, PaperSize::a4},
        Case{"letter", file.string(), PaperSize::letter}, Case{"legal", missing, PaperSize::letter},
        Case{"", file.string(), PaperSize::a4}, Case{nullptr, file.string(), PaperSize::a4},
        Case{nullptr, missing, PaperSize::letter}}) {
    EXPECT_EQ(machine_paper(c.setting, c.paper_file), c.paper)
        << (c.setting ? c.setting : "unset") << " " << c.paper_file;
  }
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace kithly::platform
