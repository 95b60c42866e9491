#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace tessaloom {

// Prefix of the temporary files that atomic_replace_file makes beside their
// destination. Such names are hidden and carry no extension, so that no
// listing of ".json" files ever shows one.
inline constexpr std::string_view kAtomicTempPrefix = ".tmp";

// Replaces the file at `dest` by `bytes` so that readers of `dest` (and a
// machine that loses power at any moment) see either the old file or the
// whole new one:
//  1. the folder of `dest` ("." for a bare file name) is created with its
//     missing ancestors;
//  2. a new temporary file is created exclusively in that folder, with the
//     ordinary mode of a new file (0644 less the umask);
//  3. the bytes are written, flushed and fsync'ed;
//  4. the temporary file is renamed onto `dest`, and the folder is fsync'ed
//     so that the rename itself survives a power loss.
// On any failure after step 2 the temporary file is removed and `dest` is
// left as it was. The error is the text the user sees: the system's
// description with " (os error N)", naming the temporary file where the
// failure concerns it.
std::expected<void, std::string> atomic_replace_file(const std::filesystem::path& dest, std::string_view bytes);

}  // namespace tessaloom
