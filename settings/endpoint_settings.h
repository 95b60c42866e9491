#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "settings/environment.h"

namespace tessaloom {

// The endpoint the daemon calls when nothing else is configured.
inline constexpr std::string_view kDefaultBaseUrl = "https://api.orvo.ai/v1";
inline constexpr std::string_view kDefaultModel = "orvo-coder";

// Endpoint settings; fields in the order of the settings file.
struct Settings {
    std::string base_url;
    std::string api_key;
    std::string model;
    std::optional<std::string> python_path;

    static Settings default_();

    friend bool operator==(const Settings&, const Settings&) = default;
};

// <home>/.tessaloom/settings.json, with "." for an unknown home folder.
std::filesystem::path settings_path();

// The settings file when it is valid; otherwise the defaults with
// LLM_BASE_URL, LLM_API_KEY and LLM_MODEL applied. Never fails.
Settings load_settings();
Settings load_settings_from(const std::filesystem::path& file, const EnvLookup& env);

// Writes every field to the settings file. The error text is the system's
// message, shown to the user as it stands.
[[nodiscard]] std::expected<void, std::string> save_settings(const Settings& settings);
[[nodiscard]] std::expected<void, std::string> save_settings_to(const std::filesystem::path& file,
                                                                const Settings& settings);

// The settings in a file's text, or why it is not valid (the reason is only
// for tests; load_settings drops it).
[[nodiscard]] std::expected<Settings, std::string> read_settings_text(std::string_view text);

// The exact bytes save_settings writes.
std::string settings_file_text(const Settings& settings);

}  // namespace tessaloom
