/*
 * Tests make_folders in a temporary folder. It creates each missing folder along a path and leaves
 * the mode of any folder already there alone. The process umask trims the mode of new folders, and
 * a plain file in the way makes it return an errno value.
 */
#include "platform/make_folders.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "tests/support/temp_dir.h"

namespace tessaloom {
namespace {

namespace fs = std::filesystem;

// Keeps the permission, setuid, setgid and sticky bits; a failed stat gives 0, which matches no
// mode expected here.
mode_t mode_of(const fs::path& p) {
    struct stat st{};
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(MakeFolders, MakesTheMissingOnesWithTheModeAndKeepsTheOthers) {
    testing::TempDir dir;
    const fs::path kept = dir.mkdir("kept");
    fs::permissions(kept, fs::perms(0755));
    ASSERT_TRUE(make_folders(kept / "a" / "b", 0700));
    EXPECT_EQ(mode_of(kept), 0755u) << "already there: left as it was";
    EXPECT_EQ(mode_of(kept / "a"), 0700u);
    EXPECT_EQ(mode_of(kept / "a" / "b"), 0700u);
    EXPECT_TRUE(make_folders(kept / "a" / "b", 0700)) << "all there: nothing to do";
}

// A folder already there is never given the mode asked for: a chmod would
// skip the umask and could open someone's own folder to everyone.
TEST(MakeFolders, AFolderAlreadyThereKeepsItsModeAndANewOneTakesTheModeLessTheUmask) {
    testing::TempDir dir;
    const fs::path there = dir.mkdir("there");
    fs::permissions(there, fs::perms(0755));
    // umask is process-wide, so it is changed only around the two calls and put back before any
    // ASSERT could return early.
    const mode_t old_mask = ::umask(022);
    const auto target = make_folders(there, 0700);
    const auto below = make_folders(there / "a" / "b", 0777);
    ::umask(old_mask);
    ASSERT_TRUE(target);
    ASSERT_TRUE(below);
    EXPECT_EQ(mode_of(there), 0755u);
    EXPECT_EQ(mode_of(there / "a"), 0755u) << "0777 less the umask 022";
    EXPECT_EQ(mode_of(there / "a" / "b"), 0755u) << "0777 less the umask 022";
}

TEST(MakeFolders, AFileInTheWayIsTheSystemsError) {
    testing::TempDir dir;
    const fs::path file = dir.write("file", "not a folder");
    struct Case {
        fs::path folder;
        int error;
    };
    // The file itself as the target gives EEXIST; any path through it gives ENOTDIR, however many
    // levels follow.
    for (const auto& c : std::vector<Case>{{file, EEXIST}, {file / "below", ENOTDIR}, {file / "x" / "y", ENOTDIR}}) {
        const auto made = make_folders(c.folder, 0700);
        ASSERT_FALSE(made) << c.folder;
        EXPECT_EQ(made.error(), c.error) << c.folder;
    }
}

}  // namespace
}  // namespace tessaloom
