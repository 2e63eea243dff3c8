#include "platform/data_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <map>
#include <string>

#include "support/command_run.h"

namespace kithly::platform {
namespace {

using Variables = std::map<std::string, std::string>;

// A name missing from the map gives null, one set to nothing gives "", so the cases can tell unset
// from empty. The pointer handed back points into the map.
std::string chosen(const Variables& variables, std::string& error) {
  return default_data_folder(
      [&](const char* name) {
        const auto found = variables.find(name);
        return found != variables.end() ? found->second.c_str() : nullptr;
      },
      error);
}

TEST(DataFolderTest, TheDefaultFollowsTheEnvironment) {
  struct Case {
    Variables variables;
    std::string folder;
  };
  const Case cases[] = {
      {{{"KITHLY_DIR", "book"}, {"XDG_DATA_HOME", "/x"}, {"HOME", "/home/ann"}}, "book"},
      {{{"KITHLY_DIR", ""}, {"XDG_DATA_HOME", "/x"}, {"HOME", "/home/ann"}}, "/x/kithly"},
      {{{"XDG_DATA_HOME", "/x/"}, {"HOME", "/home/ann"}}, "/x/kithly"},
      {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/ann"}}, "/home/ann/.local/share/kithly"},
      // Not absolute, so not a base directory.
      {{{"XDG_DATA_HOME", "data"}, {"HOME", "/home/ann"}}, "/home/ann/.local/share/kithly"},
      {{{"HOME", "/home/ann"}}, "/home/ann/.local/share/kithly"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(chosen(c.variables, error), c.folder);
    EXPECT_EQ(error, "");
  }
  const std::pair<Variables, const char*> missing[] = {
      {{{"XDG_DATA_HOME", "data"}}, "HOME is not set"},
      {{{"HOME", ""}, {"KITHLY_DIR", ""}}, "HOME is not set"},
      {{{"HOME", "home/ann"}}, "HOME is not an absolute path"},
  };
  for (const auto& [variables, said] : missing) {
    std::string error;
    EXPECT_EQ(chosen(variables, error), "");
    EXPECT_NE(error.find(said), std::string::npos) << error;
  }
}

// Without a home the book is made nowhere, neither by the program nor by import.
TEST(DataFolderTest, WithoutAHomeNothingIsMadeAndHomeIsNamed) {
  testing::TempFolder temp;
  std::ofstream(temp.path() / "one.csv") << "LNAME\nSmith\n";
  const std::string unset = "cd " + temp.quoted() + " && env -u KITHLY_DIR -u XDG_DATA_HOME ";
  struct Case {
    std::string home;
    std::string program;
    std::string said;
  };
  const Case cases[] = {
      {"-u HOME ", "kithly", "kithly: no data folder: HOME is not set"},
      {"HOME= ", "kithly", "kithly: no data folder: HOME is not set"},
      {"-u HOME ", "kithly-tool", "kithly-tool: no data folder: HOME is not set"},
      {"HOME= ", "kithly-tool", "kithly-tool: no data folder: HOME is not set"},
      {"HOME=home ", "kithly-tool", "kithly-tool: no data folder: HOME is not an absolute path"},
  };
  for (const Case& c : cases) {
    const std::string operands = c.program == "kithly" ? "" : " import one.csv";
    const testing::CommandRun run =
        testing::run_command(unset + c.home + testing::built_program(c.program) + operands);
    EXPECT_NE(run.exit_code, 0) << c.home << c.program;
    EXPECT_EQ(run.err.rfind(c.said, 0), 0u) << run.err;
  }
  EXPECT_FALSE(std::filesystem::exists(temp.path() / "home"));
  EXPECT_FALSE(std::filesystem::exists(temp.path() / ".local"));
}

// A path that cannot be read gives 0, which matches no expected mode, since those all include
// S_IFDIR.
mode_t mode_of(const std::filesystem::path& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

TEST(DataFolderTest, MissingFoldersAreMadeOwnerOnlyAndAFolderThatIsThereIsLeftAlone) {
  testing::TempFolder temp;
  const std::filesystem::path folder = temp.path() / "home/.local/share/kithly";
  std::string error;
  ASSERT_TRUE(make_data_folder(folder.string(), error)) << error;
  for (const char* made : {"home", "home/.local", "home/.local/share", "home/.local/share/kithly"})
    EXPECT_EQ(mode_of(temp.path() / made), S_IFDIR | 0700) << made;

  // 0750 differs from the 0700 that making gives, so a second call that reset the mode would show.
  // The trailing slash must not matter.
  ASSERT_EQ(chmod(folder.c_str(), 0750), 0);
  EXPECT_TRUE(make_data_folder(folder.string() + "/", error)) << error;
  EXPECT_EQ(mode_of(folder), S_IFDIR | 0750);

  std::ofstream(temp.path() / "file") << "not a folder";
  EXPECT_FALSE(make_data_folder((temp.path() / "file").string(), error));
  EXPECT_NE(error.find("is not a folder"), std::string::npos) << error;
  // Nothing can be made below a plain file, so this fails in the creating and gives the other
  // message.
  EXPECT_FALSE(make_data_folder((temp.path() / "file/kithly").string(), error));
  EXPECT_NE(error.find("cannot create the data folder"), std::string::npos) << error;
}

}  // namespace
}  // namespace kithly::platform
