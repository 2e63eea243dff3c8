#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

// A vCard folder as khard and vdirsyncer keep one: a card per file, each file NAME.vcf, any
// other file left alone. A card KITHLY writes goes whole through a file of its own and a
// rename, as the other readers of the folder expect.
namespace kithly::exchange {

class CardFolder {
 public:
  CardFolder(platform::FileSystem& files, std::string path);

  const std::string& path() const { return path_; }
  // Makes the folder, owner-only, when it is not there.
  platform::FileStatus make();
  // The names of its card files, in name order: regular files ending in ".vcf" whose names
  // do not begin with a dot.
  platform::FileStatus card_files(std::vector<std::string>& names);
  // `too_long` for a file larger than a card can be.
  platform::FileStatus read(const std::string& name, std::string& bytes, bool& too_long);
  platform::FileStatus write(const std::string& name, std::string_view bytes);
  platform::FileStatus remove(const std::string& name);
  // Makes the writes and removes durable.
  platform::FileStatus sync();

 private:
  platform::FileSystem& files_;
  std::string path_;
};

// The file a person's card is given when it has none yet: UID.vcf when the UID is a name
// that is safe in any folder, else one made of the UID's checksum, so that no UID can name
// a file outside the folder or a hidden one.
std::string card_file_name(std::string_view uid);

}  // namespace kithly::exchange
