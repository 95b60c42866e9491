#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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
    child->in.reset();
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
    EXPECT_EQ(wait_process_for(second->pid, 0ms), std::nullopt);
}

TEST(SpawnProcess, EnvironmentAndWorkingFolder) {
    testing::TempDir tmp("tessaloom-proc");
    ProcessSpec cmd = shell("echo \"$TESSALOOM_X|$(pwd)\"");
    cmd.env = {{"TESSALOOM_X", "one"}, {"TESSALOOM_X", "two"}};
    cmd.working_dir = tmp.path();
    auto child = spawn_process(cmd);
    ASSERT_TRUE(child);
    EXPECT_EQ(read_all(child->out.get()), "two|" + fs::canonical(tmp.path()).string() + "\n");
    EXPECT_EQ(wait_process(child->pid), 0);
}

TEST(SpawnProcess, RelativeProgramIsTakenFromTheParentsFolder) {
    testing::TempDir tmp("tessaloom-proc");
    fs::create_directories(tmp.path() / "bin");
    fs::create_directories(tmp.path() / "elsewhere");
    std::ofstream(tmp.path() / "bin" / "tool") << "#!/bin/sh\necho ran\n";
    fs::permissions(tmp.path() / "bin" / "tool", fs::perms::owner_all);

    fs::path before = fs::current_path();
    fs::current_path(tmp.path());
    ProcessSpec cmd = shell("");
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
    ignore_sigpipe();
    auto child = spawn_process(shell("sed -n 's/^SigIgn:[[:space:]]*//p' /proc/$$/status"));
    ASSERT_TRUE(child);
    std::string mask = read_all(child->out.get());
    ASSERT_EQ(wait_process(child->pid), 0);
    unsigned long long bits = std::strtoull(mask.c_str(), nullptr, 16);
    EXPECT_EQ(bits & (1ull << (SIGPIPE - 1)), 0u) << mask;
}

TEST(WriteAll, DeadReaderGivesEpipe) {
    ignore_sigpipe();
    ProcessSpec cmd = shell("exit 0");
    cmd.in = Stdio::Pipe;
    cmd.out = Stdio::Null;
    auto child = spawn_process(cmd);
    ASSERT_TRUE(child);
    ASSERT_EQ(wait_process(child->pid), 0);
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
    EXPECT_EQ(wait_process_for(child->pid, 50ms), std::nullopt);
    EXPECT_EQ(::kill(child->pid, 0), -1) << "killed and reaped";

    auto quick = spawn_process(shell("exit 3"));
    ASSERT_TRUE(quick);
    EXPECT_EQ(wait_process_for(quick->pid, 10s), 3);
}

TEST(HomeFolder, FromHomeVariableThenPasswordDatabase) {
    testing::ScopedEnv home("HOME", "/some/home");
    EXPECT_EQ(home_folder(), fs::path("/some/home"));
    testing::ScopedEnv empty("HOME", "");
    auto known = known_home_folder();
    ASSERT_TRUE(known) << "the password database knows the user";
    EXPECT_FALSE(known->empty());
}

}  // namespace
}  // namespace tessaloom
