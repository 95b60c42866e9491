/*
 * Exercises spawn_process and its helpers: which of a child's standard streams are pipes,
 * /dev/null or this process's own, and that pipe ends reach only their own child. It also covers
 * the child's environment, working folder and SIGPIPE disposition, how program names are resolved,
 * and the errno values spawn_process and write_all report. Each test builds a ProcessSpec and
 * talks to the child through the pipe ends in the returned ChildProcess. It then reaps the child
 * with wait_process or wait_process_for, which give its exit code. OurStreamsAt swaps this
 * process's descriptors 0 to 2 for a file while a child starts.
 */
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <expected>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/home.h"
#include "platform/process.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace tessaloom {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::read_all;

// Runs script through /bin/sh -c with only standard output piped back; several tests keep the spec
// but replace program and args.
ProcessSpec shell(std::string script) {
    ProcessSpec cmd;
    cmd.program = "/bin/sh";
    cmd.args = {"-c", std::move(script)};
    cmd.out = Stdio::Pipe;
    return cmd;
}

TEST(SpawnProcess, PipesAllThreeStreams) {
    ProcessSpec cmd = shell("read x; echo \"out:$x\"; echo \"err:$x\" >&2; exit 7");
    cmd.in = cmd.err = Stdio::Pipe;
    auto child = spawn_process(cmd);
    ASSERT_TRUE(child);
    ASSERT_TRUE(write_all(child->in.get(), "hi\n"));
    // Resetting the handle closes our write end, so the child's input ends after the one line.
    child->in.reset();
    // Standard output is read to its end before standard error. Both outputs are a few bytes, far
    // below what a pipe holds, so the child never blocks on the other pipe meanwhile.
    EXPECT_EQ(read_all(child->out.get()), "out:hi\n");
    EXPECT_EQ(read_all(child->err.get()), "err:hi\n");
    EXPECT_EQ(wait_process(child->pid), 7);
}

TEST(SpawnProcess, PipeEndsDoNotLeakIntoOtherChildren) {
    ProcessSpec cat;
    cat.program = "/bin/cat";
    cat.in = cat.out = Stdio::Pipe;
    auto first = spawn_process(cat);
    ASSERT_TRUE(first);

    // Starts from the shell spec only for its defaults; program and args are replaced so sleep
    // runs directly.
    ProcessSpec sleeper = shell("");
    sleeper.program = "/bin/sleep";
    sleeper.args = {"30"};
    sleeper.out = Stdio::Null;
    auto second = spawn_process(sleeper);
    ASSERT_TRUE(second);

    // Had the second child kept a copy of the first one's input, this EOF
    // would never arrive.
    first->in.reset();
    EXPECT_EQ(read_all(first->out.get()), "");
    EXPECT_EQ(wait_process(first->pid), 0);
    // A 0 ms wait finds sleep still running and returns no exit code; as the WaitProcessFor test
    // shows, that call also kills and reaps it.
    EXPECT_EQ(wait_process_for(second->pid, 0ms), std::nullopt);
}

TEST(SpawnProcess, EnvironmentAndWorkingFolder) {
    testing::TempDir tmp("tessaloom-proc");
    ProcessSpec cmd = shell("echo \"$TESSALOOM_X|$(pwd)\"");
    // The name is given twice and the child sees the later value, two.
    cmd.env = {{"TESSALOOM_X", "one"}, {"TESSALOOM_X", "two"}};
    cmd.working_dir = tmp.path();
    auto child = spawn_process(cmd);
    ASSERT_TRUE(child);
    // fs::canonical resolves any symbolic link in the temporary path before it is compared with
    // what pwd prints.
    EXPECT_EQ(read_all(child->out.get()), "two|" + fs::canonical(tmp.path()).string() + "\n");
    EXPECT_EQ(wait_process(child->pid), 0);
}

TEST(SpawnProcess, RelativeProgramIsTakenFromTheParentsFolder) {
    testing::TempDir tmp("tessaloom-proc");
    fs::create_directories(tmp.path() / "bin");
    fs::create_directories(tmp.path() / "elsewhere");
    std::ofstream(tmp.path() / "bin" / "tool") << "#!/bin/sh\necho ran\n";
    fs::permissions(tmp.path() / "bin" / "tool", fs::perms::owner_all);

    // The current folder is process-wide. It is changed only around the spawn and the lookup, and
    // restored before ASSERT_TRUE could return early.
    fs::path before = fs::current_path();
    fs::current_path(tmp.path());
    ProcessSpec cmd = shell("");
    // bin/tool exists under the parent's current folder but not under working_dir, so a successful
    // run shows the relative path is resolved against the parent's folder.
    cmd.program = "bin/tool";
    cmd.args.clear();
    cmd.working_dir = tmp.path() / "elsewhere";
    auto child = spawn_process(cmd);
    EXPECT_FALSE(find_program("tool", "bin:.:")) << "relative PATH entries are not searched";
    fs::current_path(before);
    ASSERT_TRUE(child);
    EXPECT_EQ(read_all(child->out.get()), "ran\n");
    EXPECT_EQ(wait_process(child->pid), 0);
}

TEST(SpawnProcess, MissingProgramIsAnError) {
    // A missing absolute path and a bare name that no PATH entry holds both fail in spawn_process
    // itself with ENOENT, not as a child that exits with a code.
    ProcessSpec cmd = shell("");
    cmd.program = "/no/such/program";
    auto r = spawn_process(cmd);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), ENOENT);
    cmd.program = "tessaloom-no-such-program";
    r = spawn_process(cmd);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), ENOENT);
}

TEST(SpawnProcess, ChildStartsWithDefaultSigpipe) {
    // ignore_sigpipe leaves SIGPIPE ignored in this process, and an ignored disposition carries
    // across exec unless the child resets it.
    ignore_sigpipe();
    // SigIgn in the shell's own /proc status is a hexadecimal mask of its ignored signals.
    auto child = spawn_process(shell("sed -n 's/^SigIgn:[[:space:]]*//p' /proc/$$/status"));
    ASSERT_TRUE(child);
    std::string mask = read_all(child->out.get());
    ASSERT_EQ(wait_process(child->pid), 0);
    unsigned long long bits = std::strtoull(mask.c_str(), nullptr, 16);
    // Signal n is bit n - 1 of the mask.
    EXPECT_EQ(bits & (1ull << (SIGPIPE - 1)), 0u) << mask;
}

// Points this process's three standard streams at `file` while it lives.
class OurStreamsAt {
public:
    // Each of descriptors 0 to 2 is first copied to a number 3 or above, so the dup2 calls cannot
    // overwrite a saved copy. The copies are close-on-exec, so children started meanwhile do not
    // get them. A closed descriptor saves as -1.
    explicit OurStreamsAt(const fs::path& file) {
        const int opened = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
        for (int fd = 0; fd < 3; ++fd) saved_[fd] = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
        for (int fd = 0; fd < 3; ++fd) ::dup2(opened, fd);
        if (opened > 2) ::close(opened);
    }
    // A descriptor saved as -1 was closed before, so it is closed again rather than left pointing
    // at the file.
    ~OurStreamsAt() {
        for (int fd = 0; fd < 3; ++fd) {
            if (saved_[fd] < 0) {
                ::close(fd);  // it was closed before
                continue;
            }
            ::dup2(saved_[fd], fd);
            ::close(saved_[fd]);
        }
    }
    OurStreamsAt(const OurStreamsAt&) = delete;
    OurStreamsAt& operator=(const OurStreamsAt&) = delete;

private:
    // Copies of descriptors 0, 1 and 2, or -1 for one that was not open.
    int saved_[3];
};

// A stream asked for as Null is /dev/null in the child, never one of ours:
// each child is started while our own three streams point at a file of the
// test's, which an inherited stream would show instead.
TEST(SpawnProcess, NullStreamsAreDevNullAndInheritedOnesAreOurs) {
    testing::TempDir tmp("tessaloom-proc");
    const fs::path ours = tmp.write("our-streams", "");
    struct Case {
        Stdio stdio;
        std::string shows;
    };
    for (const auto& c : std::vector<Case>{{Stdio::Null, "/dev/null"}, {Stdio::Inherit, ours.string()}}) {
        // The report goes to a file named by $1, since the streams under test may be /dev/null and
        // could carry nothing back.
        const fs::path report = tmp.path() / "report";
        ProcessSpec cmd;
        cmd.program = "/bin/sh";
        // The shell's own streams, read from outside it, so no redirection
        // of the reading command changes them.
        cmd.args = {"-c",
                    "a=$(readlink /proc/$$/fd/0); b=$(readlink /proc/$$/fd/1); c=$(readlink /proc/$$/fd/2); "
                    "echo \"$a|$b|$c\" > \"$1\"",
                    "sh",
                    report.string()};
        // All three streams take the same setting, so the report names the same file three times.
        cmd.in = cmd.out = cmd.err = c.stdio;

        std::expected<ChildProcess, int> child;
        {
            OurStreamsAt stand_in(ours);
            child = spawn_process(cmd);
        }
        ASSERT_TRUE(child);
        ASSERT_EQ(wait_process(child->pid), 0);
        EXPECT_EQ(read_all(report), c.shows + "|" + c.shows + "|" + c.shows + "\n");
    }
}

TEST(WriteAll, DeadReaderGivesEpipe) {
    ignore_sigpipe();
    ProcessSpec cmd = shell("exit 0");
    cmd.in = Stdio::Pipe;
    cmd.out = Stdio::Null;
    auto child = spawn_process(cmd);
    ASSERT_TRUE(child);
    ASSERT_EQ(wait_process(child->pid), 0);
    // The child has exited and its read end is gone, so the write fails; with SIGPIPE ignored it
    // returns EPIPE instead of the signal ending the test process.
    auto w = write_all(child->in.get(), "late\n");
    ASSERT_FALSE(w);
    EXPECT_EQ(w.error(), EPIPE);
}

TEST(WaitProcessFor, KillsAChildThatDoesNotEnd) {
    ProcessSpec cmd = shell("");
    cmd.program = "/bin/sleep";
    cmd.args = {"30"};
    cmd.out = Stdio::Null;
    auto child = spawn_process(cmd);
    ASSERT_TRUE(child);
    // 50 ms is far below the 30 s sleep, so no exit code comes back.
    EXPECT_EQ(wait_process_for(child->pid, 50ms), std::nullopt);
    // Signal 0 only checks the pid; an unreaped child would still answer, so -1 shows it is both
    // killed and reaped.
    EXPECT_EQ(::kill(child->pid, 0), -1) << "killed and reaped";

    auto quick = spawn_process(shell("exit 3"));
    ASSERT_TRUE(quick);
    // With a generous limit, the quick child's exit code, 3, comes back.
    EXPECT_EQ(wait_process_for(quick->pid, 10s), 3);
}

TEST(HomeFolder, FromHomeVariableThenPasswordDatabase) {
    testing::ScopedEnv home("HOME", "/some/home");
    EXPECT_EQ(home_folder(), fs::path("/some/home"));
    // With HOME set but empty, known_home_folder must still find a nonempty folder, expected here
    // from the password database.
    testing::ScopedEnv empty("HOME", "");
    auto known = known_home_folder();
    ASSERT_TRUE(known) << "the password database knows the user";
    EXPECT_FALSE(known->empty());
}

}  // namespace
}  // namespace tessaloom
