#pragma once
// Reading files that the user controls (settings, source documents, lesson
// files) without ever waiting on something that is not a file: a folder, a
// named pipe without writer, a device such as /dev/zero or a terminal.

#include <cerrno>
#include <expected>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/unique_fd.h"

namespace tessaloom {

// The error number reported for a path that is neither a regular file nor a
// folder (a FIFO, a device, a socket): reading those could block or never end,
// so they are refused with "Invalid argument (os error 22)".
inline constexpr int kNotARegularFile = EINVAL;

// Opens `path` (links followed) for reading when it is a regular file. The
// open itself never blocks; the error is an errno value: what open() said
// (ENOENT for a vanished file), EISDIR for a folder, kNotARegularFile for
// anything else.
[[nodiscard]] std::expected<UniqueFd, int> open_regular_file(const std::filesystem::path& path);

// Hands the bytes of an opened file to `chunk` piece by piece until the end
// of the file, or until `chunk` returns false. The error is read()'s errno.
[[nodiscard]] std::expected<void, int> read_chunks(int fd, const std::function<bool(std::string_view)>& chunk);

// The whole content of the regular file at `path`; errors as above.
[[nodiscard]] std::expected<std::string, int> read_regular_file(const std::filesystem::path& path);

}  // namespace tessaloom
