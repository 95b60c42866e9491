/*
 * Appends a default extension to a chosen path whose file name has none.
 */
#include "platform/default_extension.h"

#include <string>

namespace tessaloom {

std::filesystem::path with_default_extension(std::filesystem::path chosen, std::string_view extension) {
    // Only the last component is examined, so a dot in a folder name does not count as an
    // extension.
    const std::string name = chosen.filename().string();
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) chosen += "." + std::string(extension);
    return chosen;
}

}  // namespace tessaloom
