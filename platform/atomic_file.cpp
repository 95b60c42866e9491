#include "platform/atomic_file.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <span>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/make_folders.h"
#include "platform/os_error.h"
#include "platform/process.h"
#include "platform/random.h"

namespace tessaloom {

namespace {

namespace fs = std::filesystem;

// The path as the user reads it in a message: between double quotes, with
// backslashes doubled.
std::string quoted_path(const fs::path& p) {
    std::string out = "\"";
    for (char c : p.native()) {
        if (c == '\\' || c == '"') out.push_back('\\');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

std::string random_name_part() {
    static constexpr char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::array<unsigned char, 10> raw{};
    if (!fill_os_random(std::as_writable_bytes(std::span(raw)))) {
        // Without the random source the name is still unique enough to try:
        // O_EXCL catches any clash and the caller tries again.
        // Saves may run on several worker threads at once.
        static std::atomic<unsigned> counter = 0;
        unsigned seed = static_cast<unsigned>(getpid()) * 2654435761u + ++counter * 40503u;
        for (auto& b : raw) b = static_cast<unsigned char>((seed = seed * 1103515245u + 12345u) >> 8);
    }
    std::string out;
    for (unsigned char b : raw) out.push_back(alphabet[b % (sizeof alphabet - 1)]);
    return out;
}

int sync_to_storage(int fd, const AtomicReplaceOptions& options) {
    return options.fsync ? options.fsync(fd) : ::fsync(fd);
}

void fsync_folder(const fs::path& folder, const AtomicReplaceOptions& options) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // Some file systems cannot sync a folder (EINVAL); the file is already in
    // place by then, so its save is not reported as failed for that.
    (void)sync_to_storage(fd, options);
    ::close(fd);
}

}  // namespace

std::expected<void, std::string> atomic_replace_file(const fs::path& dest, std::string_view bytes,
                                                     const AtomicReplaceOptions& options) {
    // 1. The folder. A root or an empty path has no parent to create.
    fs::path folder = ".";
    const bool has_parent = !dest.empty() && dest.has_relative_path();
    if (has_parent) {
        fs::path parent = dest.parent_path();
        if (!parent.empty()) folder = parent;
        if (auto made = make_folders(folder, options.folder_mode); !made)
            return std::unexpected(os_error_text(made.error()));
    }

    // 2. The temporary file, made new so that nothing existing is truncated.
    fs::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 64; ++attempt) {
        temp = folder / (std::string(kAtomicTempPrefix) + random_name_part());
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, options.mode);
        if (fd >= 0 || errno != EEXIST) break;
    }
    auto temp_error_text = [&](int error_number) {
        std::string text = os_error_text(error_number);
        if (options.name_temporary_file) text += " at path " + quoted_path(temp);
        return text;
    };
    if (fd < 0) {
        const int error_number = errno;  // before anything else can touch it
        return std::unexpected(temp_error_text(error_number));
    }

    // 3. The content, on stable storage before the rename makes it visible.
    auto fail_with_temp = [&](int error_number) {
        std::string text = temp_error_text(error_number);
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return std::unexpected(std::move(text));
    };
    if (auto written = write_all(fd, bytes); !written) return fail_with_temp(written.error());
    if (sync_to_storage(fd, options) != 0) return fail_with_temp(errno);
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return fail_with_temp(errno);

    // 4. One rename replaces the destination whole.
    if (::rename(temp.c_str(), dest.c_str()) != 0) {
        int error_number = errno;
        ::unlink(temp.c_str());
        return std::unexpected(os_error_text(error_number));
    }
    fsync_folder(folder, options);
    return {};
}

}  // namespace tessaloom
