#pragma once

#include <filesystem>
#include <string_view>

namespace tessaloom {

// The path with "." and `extension` added when its last component has no
// extension, as the save dialogs of the system this program was first made
// for do with a bare typed name. A component has an extension when it holds
// a "." after its first character; the extension may be empty. So, with
// "json": "bai-hoc" and ".json" get one ("bai-hoc.json", ".json.json");
// "bai-hoc.txt" and "bai-hoc." keep theirs.
std::filesystem::path with_default_extension(std::filesystem::path chosen, std::string_view extension);

}  // namespace tessaloom
