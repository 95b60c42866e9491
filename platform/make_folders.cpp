/*
 * Creates a folder and its missing ancestors with mkdir, walking upward only when mkdir reports a
 * missing parent.
 */
#include "platform/make_folders.h"

#include <cerrno>
#include <system_error>

#include <sys/stat.h>

namespace tessaloom {

namespace {

namespace fs = std::filesystem;

bool is_folder(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

// 0 or the error number; a folder that another process made meanwhile counts
// as made.
int make_with_ancestors(const fs::path& folder, mode_t mode) {
    if (folder.empty()) return 0;
    if (::mkdir(folder.c_str(), mode) == 0) return 0;
    int err = errno;
    // A failure other than a missing parent counts as success only when a folder is really there,
    // so a file in the way is reported.
    if (err != ENOENT) return is_folder(folder) ? 0 : err;
    const fs::path parent = folder.parent_path();
    // The root is its own parent, which ends the recursion. An empty parent, as for a bare
    // relative name, returns 0 above, and the mkdir is retried.
    if (parent == folder) return err;
    if (int made = make_with_ancestors(parent, mode); made != 0) return made;
    if (::mkdir(folder.c_str(), mode) == 0) return 0;
    err = errno;
    return is_folder(folder) ? 0 : err;
}

}  // namespace

std::expected<void, int> make_folders(const fs::path& folder, mode_t mode) {
    if (int err = make_with_ancestors(folder, mode); err != 0) return std::unexpected(err);
    return {};
}

}  // namespace tessaloom
