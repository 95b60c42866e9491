#pragma once

#include <filesystem>
#include <string_view>

namespace tessaloom {

// The path with "." and `extension` added when its last component has no
// extension, so a name typed bare in a save dialog takes the extension of the
// dialog's filter, as desktop save dialogs commonly do. A component has an
// extension when it holds a "." after its first character; the extension may
// be empty. So, with "json": "bai-hoc" and ".json" get one ("bai-hoc.json",
// ".json.json"); "bai-hoc.txt" and "bai-hoc." keep theirs.
std::filesystem::path with_default_extension(std::filesystem::path chosen, std::string_view extension);

}  // namespace tessaloom
