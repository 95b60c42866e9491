#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/atomic_file.h"
#include "tests/support/child.h"
#include "tests/support/temp_dir.h"

namespace tessaloom {
namespace {

namespace fs = std::filesystem;
using testing::names_in;
using testing::read_all;

class AtomicFile : public ::testing::Test {
protected:
    testing::TempDir tmp_{"tessaloom-atomic"};
    fs::path dir_ = tmp_.path();
};

TEST_F(AtomicFile, CreatesMissingFoldersAndWritesExactBytes) {
    fs::path dest = dir_ / "a" / "b" / "lesson.json";
    ASSERT_TRUE(atomic_replace_file(dest, std::string("{\n  \"x\": \"ế\"\n}")));
    EXPECT_EQ(read_all(dest), "{\n  \"x\": \"ế\"\n}");
    EXPECT_EQ(names_in(dest.parent_path()), std::vector<std::string>{"lesson.json"});
}

TEST_F(AtomicFile, ReplacesAnExistingFileWhole) {
    fs::path dest = dir_ / "lesson.json";
    std::ofstream(dest) << std::string(10'000, 'o');
    ASSERT_TRUE(atomic_replace_file(dest, "new"));
    EXPECT_EQ(read_all(dest), "new");
    EXPECT_EQ(names_in(dir_), std::vector<std::string>{"lesson.json"});
}

TEST_F(AtomicFile, GivesTheOrdinaryModeOfANewFile) {
    mode_t old_mask = umask(022);
    fs::path dest = dir_ / "m.json";
    ASSERT_TRUE(atomic_replace_file(dest, "x"));
    struct stat st{};
    ASSERT_EQ(stat(dest.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    umask(077);
    ASSERT_TRUE(atomic_replace_file(dest, "y"));
    ASSERT_EQ(stat(dest.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    umask(old_mask);
}

TEST_F(AtomicFile, AFolderAlreadyThereKeepsItsModeAndOneMadeTakesTheFolderMode) {
    const fs::path kept = dir_ / "kept";
    fs::create_directory(kept);
    fs::permissions(kept, fs::perms(0755));
    const mode_t old_mask = umask(022);
    const auto into_kept = atomic_replace_file(kept / "a.json", "a", {.folder_mode = 0700});
    const auto into_new = atomic_replace_file(kept / "new" / "b.json", "b", {.folder_mode = 0700});
    umask(old_mask);
    ASSERT_TRUE(into_kept) << into_kept.error();
    ASSERT_TRUE(into_new) << into_new.error();
    struct stat st{};
    ASSERT_EQ(stat(kept.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u);
    ASSERT_EQ(stat((kept / "new").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
}

TEST_F(AtomicFile, AFileForItsOwnerOnlyIsNeverReadableByOthers) {
    mode_t old_mask = umask(0);
    fs::path dest = dir_ / "key.json";
    ASSERT_TRUE(atomic_replace_file(dest, "secret", {.mode = 0600}));
    umask(old_mask);
    struct stat st{};
    ASSERT_EQ(stat(dest.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(read_all(dest), "secret");
}

TEST_F(AtomicFile, BareFileNameGoesToTheCurrentFolder) {
    fs::path before = fs::current_path();
    fs::current_path(dir_);
    auto r = atomic_replace_file("bare.json", "z");
    fs::current_path(before);
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(read_all(dir_ / "bare.json"), "z");
}

TEST_F(AtomicFile, FailedRenameLeavesTheDestinationAndNoTemporaryFile) {
    fs::path dest = dir_ / "taken.json";
    fs::create_directory(dest);
    std::ofstream(dest / "inside") << "keep";
    auto r = atomic_replace_file(dest, "new");
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "Is a directory (os error 21)");
    EXPECT_EQ(read_all(dest / "inside"), "keep");
    EXPECT_EQ(names_in(dir_), std::vector<std::string>{"taken.json"});
}

TEST_F(AtomicFile, FolderThatCannotBeCreatedIsAnOsError) {
    std::ofstream(dir_ / "file") << "x";
    auto r = atomic_replace_file(dir_ / "file" / "sub" / "l.json", "x");
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "Not a directory (os error 20)");
    // The file itself stands where the folder should be.
    r = atomic_replace_file(dir_ / "file" / "l.json", "x");
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "File exists (os error 17)");
    EXPECT_EQ(read_all(dir_ / "file"), "x");
}

// What a descriptor being synced is open on: the destination's folder, a
// temporary file in it, or (named by its path) anything else.
std::string synced_thing(int fd, const fs::path& folder) {
    std::error_code ec;
    const fs::path open_on = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
    if (ec) return "an unknown descriptor";
    if (fs::equivalent(open_on, folder, ec)) return "the folder";
    if (fs::equivalent(open_on.parent_path(), folder, ec) && open_on.filename().string().starts_with(kAtomicTempPrefix))
        return "the temporary file";
    return open_on.string();
}

// The new bytes reach storage before the rename shows them, and the folder
// after it, so that the rename itself outlives a power loss.
TEST_F(AtomicFile, SyncsTheFileBeforeTheRenameAndTheFolderAfterIt) {
    struct Case {
        const char* name;
        fs::path dest;
        std::optional<std::string> old;
    };
    const Case cases[] = {
        {"replacing a file", dir_ / "lesson.json", "old"},
        {"a new file in folders made for it", dir_ / "a" / "b" / "lesson.json", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.old) std::ofstream(c.dest) << *c.old;
        auto destination_now = [&]() -> std::string {
            return fs::exists(c.dest) ? "\"" + read_all(c.dest) + "\"" : "absent";
        };
        // Each sync: what it was called on, and what the destination held then.
        std::vector<std::string> syncs;
        AtomicReplaceOptions options;
        options.fsync = [&](int fd) {
            syncs.push_back(synced_thing(fd, c.dest.parent_path()) + " while the destination is " + destination_now());
            return ::fsync(fd);
        };
        const std::string before = destination_now();
        ASSERT_TRUE(atomic_replace_file(c.dest, "new", options));
        EXPECT_EQ(syncs,
                  (std::vector<std::string>{"the temporary file while the destination is " + before,
                                            "the folder while the destination is \"new\""}));
    }
}

// Root writes anywhere, so under root the replace runs as "nobody".
TEST_F(AtomicFile, UnwritableFolderNamesTheTemporaryPath) {
    const auto read_only = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                           fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(dir_, read_only, fs::perm_options::add);
    fs::path ro = dir_ / "ro";
    fs::create_directory(ro);
    fs::permissions(ro, read_only);
    auto msg = testing::run_unprivileged([&] {
        auto r = atomic_replace_file(ro / "l.json", "x");
        return r ? std::string("ok") : r.error();
    });
    fs::permissions(ro, fs::perms::owner_all);
    ASSERT_TRUE(msg.has_value()) << "could not run as an unprivileged user";
    EXPECT_TRUE(msg->starts_with("Permission denied (os error 13) at path \"" + (ro / ".tmp").string())) << *msg;
    EXPECT_EQ(names_in(ro), std::vector<std::string>{});
}

// Runs atomic_replace_file in a forked child after `limit` has restricted
// that child, and returns its result: "ok" or the error text. Limits that
// bind even root let the failure paths be tested as root.
template <class Limit>
std::string replace_in_limited_child(const fs::path& dest, const std::string& content, Limit limit,
                                     const AtomicReplaceOptions& options = {}) {
    auto msg = testing::run_in_child(
        [&] {
            limit();
            return true;
        },
        [&] {
            auto r = atomic_replace_file(dest, content, options);
            return r ? std::string("ok") : r.error();
        });
    return msg.value_or("the child did not finish");
}

// The temporary file cannot be made (here: no file descriptor is left, which
// holds even for root): the error names the path tried and nothing is made.
TEST_F(AtomicFile, TemporaryFileThatCannotBeMadeNamesItsPath) {
    fs::path dest = dir_ / "lesson.json";
    std::ofstream(dest) << "old";
    std::string msg = replace_in_limited_child(dest, "new", [] {
        rlimit lim{0, 0};
        setrlimit(RLIMIT_NOFILE, &lim);
    });
    EXPECT_TRUE(msg.starts_with("Too many open files (os error 24) at path \"" + (dir_ / ".tmp").string())) << msg;
    EXPECT_EQ(read_all(dest), "old");
    EXPECT_EQ(names_in(dir_), std::vector<std::string>{"lesson.json"});
}

// A write that the system refuses (here: beyond the file-size limit) removes
// the temporary file, keeps the old destination and names the temporary path.
TEST_F(AtomicFile, FailedWriteRemovesTheTemporaryFile) {
    fs::path dest = dir_ / "lesson.json";
    std::ofstream(dest) << "old";
    std::string msg = replace_in_limited_child(dest, std::string(4096, 'n'), [] {
        signal(SIGXFSZ, SIG_IGN);
        rlimit lim{16, 16};
        setrlimit(RLIMIT_FSIZE, &lim);
    });
    EXPECT_TRUE(msg.starts_with("File too large (os error 27) at path \"" + (dir_ / ".tmp").string())) << msg;
    EXPECT_EQ(read_all(dest), "old");
    EXPECT_EQ(names_in(dir_), std::vector<std::string>{"lesson.json"});
}

// A caller whose temporary file means nothing to the user (the settings file)
// gets the system's text alone; the failure is cleaned up the same way.
TEST_F(AtomicFile, WithoutTheTemporaryNameTheErrorIsTheSystemsAlone) {
    fs::path dest = dir_ / "settings.json";
    std::ofstream(dest) << "old";
    auto small_files = [] {
        signal(SIGXFSZ, SIG_IGN);
        rlimit lim{16, 16};
        setrlimit(RLIMIT_FSIZE, &lim);
    };
    std::string msg = replace_in_limited_child(
        dest, std::string(4096, 'n'), small_files, {.mode = 0600, .name_temporary_file = false});
    EXPECT_EQ(msg, "File too large (os error 27)");
    EXPECT_EQ(read_all(dest), "old");
    EXPECT_EQ(names_in(dir_), std::vector<std::string>{"settings.json"});
}

}  // namespace
}  // namespace tessaloom
