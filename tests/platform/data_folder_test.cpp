/*
 * Tests the choice of the data folder and its making on disk. The choice reads variables through a
 * lookup function, here backed by a map, so the real environment plays no part. The making works
 * in a real temporary folder, and stat reads back the modes it left. Both report failure through
 * the same kind of error string.
 */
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
  // KITHLY_DIR wins and is taken as it stands, even relative; empty counts as unset. "/x/" and
  // "/x" must both give "/x/kithly", with a single slash.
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
  // The relative XDG_DATA_HOME is passed over and no HOME is left to fall back on, so the folder
  // is empty and the error says why.
  std::string error;
  EXPECT_EQ(chosen({{"XDG_DATA_HOME", "data"}}, error), "");
  EXPECT_NE(error.find("HOME is not set"), std::string::npos) << error;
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
