#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Context help: the topic of the current screen from the help file, in a window near the
// cursor. The file's format is in docs/help-format.md.
namespace kithly::screen {

class Layer;

// The lines of `topic` in the text of a help file; nullopt when the file has no such topic.
std::optional<std::vector<std::string>> find_help_topic(std::string_view file,
                                                        std::string_view topic);

inline constexpr std::string_view kNoHelpFile = "No help is available";
inline constexpr std::string_view kHelpFileMissing = "Help file cannot be found";
inline constexpr std::string_view kNoHelpForTopic = "No help for this topic can be found";

// Shows the current topic (or the message that says why there is none) and waits until the
// user closes it; what was under the window comes back.
void show_help(Layer& layer);

}  // namespace kithly::screen
