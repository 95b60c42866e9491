/*
 * Reads one process environment variable, treating an unset value or one that is not UTF-8 as
 * absent; empty values still count.
 */
#include "settings/environment.h"

#include <cstdlib>

#include "platform/utf8.h"

namespace tessaloom {

std::optional<std::string> process_env(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    if (!value || !is_valid_utf8(value)) return std::nullopt;
    return std::string(value);
}

}  // namespace tessaloom
