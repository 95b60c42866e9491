#pragma once

#include <filesystem>
#include <optional>

namespace tessaloom {

// The user's home folder: $HOME when it is set and not empty, else the
// entry of the password database; absent when neither is known.
std::optional<std::filesystem::path> known_home_folder();

// known_home_folder, or the relative folder "." (the working folder) when
// no home folder is known.
std::filesystem::path home_folder();

}  // namespace tessaloom
