#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tessaloom {

// Looks up an environment variable: its value when it exists and is valid
// UTF-8 (an empty value included), absent otherwise. Discovery and settings
// take one of these so that tests can stage an environment.
using EnvLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The process's own environment under the rule above.
std::optional<std::string> process_env(std::string_view name);

}  // namespace tessaloom
