#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace tessaloom {

// Prefix of the temporary files that atomic_replace_file makes beside their
// destination. Such names are hidden and carry no extension, so that no
// listing of ".json" files ever shows one.
inline constexpr std::string_view kAtomicTempPrefix = ".tmp";

// How atomic_replace_file makes the new file and words its errors.
struct AtomicReplaceOptions {
    // Mode of the new file, less the umask: the ordinary 0644, or 0600 for a
    // file only its owner may read (one holding a key).
    mode_t mode = 0644;
    // Mode of each folder made on the way, less the umask (0700 for a folder
    // that will hold such a file).
    mode_t folder_mode = 0777;
    // Whether a failure that concerns the temporary file names it in the
    // error text (" at path ..."); without, the text is the system's alone.
    bool name_temporary_file = true;
    // Stands in for ::fsync when set, for both the new file and its folder;
    // tests use it to see what is synced and when.
    std::function<int(int fd)> fsync = nullptr;
};

// Replaces the file at `dest` by `bytes` so that readers of `dest` (and a
// machine that loses power at any moment) see either the old file or the
// whole new one:
//  1. the folder of `dest` ("." for a bare file name) is created with its
//     missing ancestors, with `options.folder_mode`;
//  2. a new temporary file is created exclusively in that folder, with
//     `options.mode`;
//  3. the bytes are written, flushed and fsync'ed;
//  4. the temporary file is renamed onto `dest`, and the folder is fsync'ed
//     so that the rename itself survives a power loss.
// On any failure after step 2 the temporary file is removed and `dest` is
// left as it was. The error is the text the user sees: the system's
// description with " (os error N)", naming the temporary file where the
// failure concerns it and `options.name_temporary_file` asks for it.
[[nodiscard]] std::expected<void, std::string> atomic_replace_file(const std::filesystem::path& dest,
                                                                   std::string_view bytes,
                                                                   const AtomicReplaceOptions& options = {});

}  // namespace tessaloom
