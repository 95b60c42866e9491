#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "settings/environment.h"
#include "settings/endpoint_settings.h"

namespace tessaloom {

// Everything interpreter and root discovery looks at. The process's own
// values come from process_discovery_context(); tests stage their own.
struct DiscoveryContext {
    std::optional<std::filesystem::path> executable_dir;
    std::optional<std::filesystem::path> working_dir;
    EnvLookup env;  // TESSALOOM_ROOT, PYTHON, PATH
    // A probe that has not answered by then counts as unusable; a hanging
    // candidate must not hold the start of the link forever.
    std::chrono::milliseconds probe_timeout{10'000};
};

DiscoveryContext process_discovery_context();

// Probe run with "-c": exits 0 on Python 3.12 or later.
inline constexpr std::string_view kPythonProbeScript = "import sys; sys.exit(0 if sys.version_info >= (3, 12) else 1)";

// True when <folder>/python/pipeline/pipeline/daemon.py is a regular file.
bool is_pipeline_root(const std::filesystem::path& folder);

// TESSALOOM_ROOT when it names a pipeline root; else the first root found
// walking up (at most 10 folders) from the executable's folder, then from
// the working folder.
std::optional<std::filesystem::path> find_project_root();
std::optional<std::filesystem::path> find_project_root(const DiscoveryContext& ctx);

// <root>/python/pipeline of find_project_root.
std::optional<std::filesystem::path> pipeline_python_dir();
std::optional<std::filesystem::path> pipeline_python_dir(const DiscoveryContext& ctx);

// Whether the text names something inside the Windows app-alias folder.
bool is_store_alias(std::string_view candidate);

// Whether the candidate runs the probe script with exit code 0.
bool python_is_usable(std::string_view candidate);
bool python_is_usable(std::string_view candidate, const DiscoveryContext& ctx);

// The interpreter to start the daemon with: the settings' python_path,
// PYTHON, a .venv near the executable, working folder or root, the first
// 3.12+ "python" or "python3" on PATH, and last "python".
std::string resolve_python(const Settings& settings);
std::string resolve_python(const Settings& settings, const DiscoveryContext& ctx);

}  // namespace tessaloom
