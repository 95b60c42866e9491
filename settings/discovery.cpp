/*
 * Finds the project root, and the Python interpreter used to start the pipeline daemon. Every
 * search reads only a DiscoveryContext, and each overload without a context builds one from the
 * running process. find_project_root tries TESSALOOM_ROOT first, then walks up from each seed
 * folder. resolve_python tries, in order, the settings, PYTHON, .venv folders near the seeds and
 * the root, PATH entries, and the bare names, and falls back to "python". Probing a candidate
 * starts a child process, and each probe can take up to probe_timeout.
 */
#include "settings/discovery.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "platform/process.h"
#include "platform/utf8.h"

namespace tessaloom {

namespace fs = std::filesystem;

namespace {

bool is_dir(const fs::path& p) {
    // The error_code overload makes an unreadable path give false instead of throwing.
    std::error_code ec;
    return fs::is_directory(p, ec);
}

bool is_file(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// The folder and its ancestors taken from the path text, at most `limit`.
template <typename F>
void walk_up(const fs::path& seed, int limit, F&& visit) {
    fs::path folder = seed;
    // The seed counts toward `limit`, and the walk stops as soon as `visit` returns true. For
    // example, seed /a/b visits /a/b, /a and /, then stops at the root. A relative seed "a/b"
    // visits "a/b" and "a", then ends because the parent of "a" is empty.
    for (int i = 0; i < limit && !folder.empty(); ++i) {
        if (visit(folder)) return;
        fs::path parent = folder.parent_path();
        if (parent == folder) return;  // the file-system root has no parent
        folder = parent;
    }
}

std::vector<fs::path> seeds(const DiscoveryContext& ctx) {
    std::vector<fs::path> out;
    // The executable's folder comes first, so a root or .venv found from it wins over one found
    // from the working folder.
    if (ctx.executable_dir) out.push_back(*ctx.executable_dir);
    if (ctx.working_dir) out.push_back(*ctx.working_dir);
    return out;
}

std::optional<std::string> env_value(const DiscoveryContext& ctx, std::string_view name) {
    // A context without an env lookup finds no variables at all.
    return ctx.env ? ctx.env(name) : std::nullopt;
}

// A trimmed, non-empty, non-alias text, or absent.
std::optional<std::string> usable_text(const std::optional<std::string>& value) {
    if (!value) return std::nullopt;
    std::string_view t = trim_white_space(*value);
    // An alias path is rejected here exactly as an empty text is.
    if (t.empty() || is_store_alias(t)) return std::nullopt;
    return std::string(t);
}

}  // namespace

DiscoveryContext process_discovery_context() {
    DiscoveryContext ctx;
    // If the executable's path is unknown or has no parent, executable_dir stays absent and only
    // the working folder is searched.
    if (auto exe = executable_path(); exe && exe->has_parent_path()) ctx.executable_dir = exe->parent_path();
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    if (!ec) ctx.working_dir = cwd;
    ctx.env = process_env;
    return ctx;
}

bool is_pipeline_root(const fs::path& folder) {
    return is_file(folder / "python" / "pipeline" / "pipeline" / "daemon.py");
}

std::optional<fs::path> find_project_root(const DiscoveryContext& ctx) {
    // A TESSALOOM_ROOT that is empty or does not hold the pipeline is ignored without error, and
    // the walk runs instead.
    if (auto root = env_value(ctx, "TESSALOOM_ROOT"); root && !root->empty() && is_pipeline_root(*root))
        return fs::path(*root);
    std::optional<fs::path> found;
    for (const auto& seed : seeds(ctx)) {
        walk_up(seed, 10, [&](const fs::path& folder) {
            if (is_pipeline_root(folder)) found = folder;
            return found.has_value();
        });
        if (found) break;
    }
    return found;
}

std::optional<fs::path> find_project_root() { return find_project_root(process_discovery_context()); }

std::optional<fs::path> pipeline_python_dir(const DiscoveryContext& ctx) {
    auto root = find_project_root(ctx);
    if (!root) return std::nullopt;
    return *root / "python" / "pipeline";
}

std::optional<fs::path> pipeline_python_dir() { return pipeline_python_dir(process_discovery_context()); }

bool is_store_alias(std::string_view candidate) {
    std::string lower(candidate);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // A case-insensitive ASCII substring test, so any path containing "windowsapps" anywhere is
    // refused.
    return lower.find("windowsapps") != std::string::npos;
}

bool python_is_usable(std::string_view candidate, const DiscoveryContext& ctx) {
    std::string_view t = trim_white_space(candidate);
    if (t.empty() || is_store_alias(t)) return false;
    // Only path-like candidates are checked for existence; a bare name is left for spawn_process
    // to find.
    if (t.find('/') != std::string_view::npos || t.find('\\') != std::string_view::npos) {
        std::error_code ec;
        if (!fs::exists(fs::path(t), ec)) return false;
    }
    ProcessSpec cmd;
    cmd.program = std::string(t);
    cmd.args = {"-c", std::string(kPythonProbeScript)};
    // The child is given the context's PATH when one is set.
    if (auto path = env_value(ctx, "PATH")) cmd.env.emplace_back("PATH", *path);
    auto child = spawn_process(cmd);
    if (!child) return false;
    auto code = wait_process_for(child->pid, ctx.probe_timeout);
    // A failed spawn, a wait error or a timeout counts as unusable, and so does any nonzero exit,
    // such as a Python older than 3.12.
    return code && *code == 0;
}

bool python_is_usable(std::string_view candidate) { return python_is_usable(candidate, process_discovery_context()); }

std::string resolve_python(const Settings& settings, const DiscoveryContext& ctx) {
    // python_path and PYTHON are returned as written, without running the probe.
    if (auto p = usable_text(settings.python_path)) return *p;
    if (auto p = usable_text(env_value(ctx, "PYTHON"))) return *p;

    std::vector<fs::path> venvs;
    std::vector<fs::path> venv_seeds = seeds(ctx);
    if (auto root = find_project_root(ctx)) venv_seeds.push_back(*root);
    for (const auto& seed : venv_seeds) {
        walk_up(seed, 8, [&](const fs::path& folder) {
            fs::path venv = folder / ".venv";
            if (is_dir(venv) && std::find(venvs.begin(), venvs.end(), venv) == venvs.end()) venvs.push_back(venv);
            // Returning false makes the walk visit every ancestor, up to 8 folders.
            return false;
        });
    }
    for (const auto& venv : venvs) {
        for (const fs::path& rel :
             {fs::path("Scripts") / "python.exe", fs::path("bin") / "python3", fs::path("bin") / "python"}) {
            if (is_file(venv / rel)) return utf8_lossy((venv / rel).string());
        }
    }

    // Each name's interpreters on the program path, from the absolute PATH
    // entries only, so the working folder can never supply one.
    std::string path_env = env_value(ctx, "PATH").value_or("");
    for (std::string_view name : {"python", "python3"}) {
        for (const auto& candidate : find_programs_on_path(name, path_env)) {
            std::string text = utf8_lossy(candidate.string());
            if (python_is_usable(text, ctx)) return text;
        }
    }
    // Bare names are probed through spawn_process's own lookup of the program.
    for (std::string_view name : {"python", "python3"})
        if (python_is_usable(name, ctx)) return std::string(name);
    // Returned unprobed, even though every candidate before it has failed.
    return "python";
}

std::string resolve_python(const Settings& settings) { return resolve_python(settings, process_discovery_context()); }

}  // namespace tessaloom
