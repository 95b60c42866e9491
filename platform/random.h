#pragma once

#include <cstddef>
#include <expected>
#include <span>
#include <string>

namespace tessaloom {

// Fills the buffer from the operating system's random source (getrandom);
// the error is the system's description with its error number.
[[nodiscard]] std::expected<void, std::string> fill_os_random(std::span<std::byte> out);

}  // namespace tessaloom
