#pragma once

#include <expected>
#include <filesystem>

#include <sys/types.h>

namespace tessaloom {

// Makes `folder` and its missing ancestors, each with `mode` less the umask;
// folders already there are kept as they are. The error is the system's
// error number for the folder that could not be made, so a file standing
// where a folder should be gives EEXIST.
[[nodiscard]] std::expected<void, int> make_folders(const std::filesystem::path& folder, mode_t mode);

}  // namespace tessaloom
