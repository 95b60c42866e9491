#include <csignal>
#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>

#include <gtest/gtest.h>

#include "settings/settings.h"
#include "tests/support/child.h"
#include "tests/support/temp_dir.h"

namespace tessaloom {
namespace {

namespace fs = std::filesystem;
using testing::names_in;
using testing::read_all;

// A save that fails after its temporary file exists must remove that file:
// it holds the API key. Each case stages one failure in a child process
// with limits that bind even root, and the child reports the save's result.
class SettingsSaveFailure : public ::testing::Test {
protected:
    testing::TempDir tmp_{"tessaloom-settings-save"};
    fs::path file_ = tmp_.path() / ".tessaloom" / "settings.json";
    const Settings old_{"https://old/v1", "old-key", "m", std::nullopt};
    const Settings new_{"https://new/v1", "sk-new-secret-key", "m", "/usr/bin/python3"};

    void SetUp() override { ASSERT_TRUE(save_settings_to(file_, old_)); }

    template <class Limit>
    std::optional<std::string> save_limited(Limit limit) {
        return testing::run_in_child(limit, [&] {
            auto r = save_settings_to(file_, new_);
            return r ? std::string("saved") : r.error();
        });
    }

    // The old file stands, whole, and nothing else is in its folder.
    void expect_old_file_alone() {
        EXPECT_EQ(names_in(file_.parent_path()), std::vector<std::string>{"settings.json"});
        EXPECT_EQ(read_all(file_), settings_file_text(old_));
    }
};

TEST_F(SettingsSaveFailure, FailedWriteRemovesTheTemporaryFile) {
    auto result = save_limited([] {
        std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails instead of ending us
        rlimit lim{16, 16};
        return ::setrlimit(RLIMIT_FSIZE, &lim) == 0;
    });
    EXPECT_EQ(result, "File too large (os error 27)");
    expect_old_file_alone();
}

// Every call of the system call `number` fails with an input/output error,
// as on a failing disk.
bool syscall_fails(int number) {
    sock_filter rules[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(number), 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EIO & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(rules)), rules};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// Flushing the file to the disk fails, or closing it does (where a network
// or full file system reports a write it could not finish).
TEST_F(SettingsSaveFailure, FailedFsyncOrCloseRemovesTheTemporaryFile) {
    for (const auto& [name, number] : {std::pair{"fsync", SYS_fsync}, std::pair{"close", SYS_close}}) {
        SCOPED_TRACE(name);
        auto result = save_limited([number] { return syscall_fails(number); });
        EXPECT_EQ(result, "Input/output error (os error 5)");
        expect_old_file_alone();
    }
}

TEST_F(SettingsSaveFailure, FailedRenameRemovesTheTemporaryFile) {
    // A folder where the file should be: the rename onto it fails.
    const fs::path taken = tmp_.path() / "taken" / "settings.json";
    fs::create_directories(taken / "inside");
    auto r = save_settings_to(taken, new_);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "Is a directory (os error 21)");
    EXPECT_EQ(names_in(taken.parent_path()), std::vector<std::string>{"settings.json"});
    EXPECT_EQ(names_in(taken), std::vector<std::string>{"inside"});
}

TEST_F(SettingsSaveFailure, TheStagedFailuresLeaveAGoodSaveAlone) {
    auto result = save_limited([] { return true; });
    EXPECT_EQ(result, "saved");
    EXPECT_EQ(load_settings_from(file_, {}), new_);
    EXPECT_EQ(names_in(file_.parent_path()), std::vector<std::string>{"settings.json"});
}

}  // namespace
}  // namespace tessaloom
