#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "daemon_fixture.h"
#include "platform/process.h"

namespace tessaloom {
namespace {

using testing::ScriptedDaemon;

// The longest stderr line the tail keeps whole, in bytes.
constexpr std::size_t kCap = 16384;

// What read_stderr_tail keeps of `bytes` written to a pipe by another
// thread (more than a pipe holds, so reading and writing must overlap).
std::vector<std::string> tail_of(std::string bytes) {
    int fds[2];
    if (::pipe(fds) != 0) return {"pipe failed"};
    UniqueFd read_end(fds[0]);
    std::thread writer([fd = fds[1], bytes = std::move(bytes)] {
        (void)write_all(fd, bytes);  // a failed write leaves the tail short, which the checks catch
        ::close(fd);
    });
    StderrTail tail;
    read_stderr_tail(read_end.get(), tail);
    writer.join();
    auto lines = tail.snapshot();
    return {lines.begin(), lines.end()};
}

TEST(StderrDrain, ALineLongerThanTheCapIsCutAndLaterLinesStillArrive) {
    struct Case {
        const char* name;
        std::size_t length;  // of the long line, without its line feed
        std::size_t kept;
    };
    const Case cases[] = {
        {"one byte below the cap", kCap - 1, kCap - 1},
        {"exactly the cap", kCap, kCap},
        {"one byte over", kCap + 1, kCap},
        {"far over, across many reads", 1'000'000, kCap},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto lines = tail_of("before\n" + std::string(c.length, 'x') + "\nafter\r\nlast");
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[0], "before");
        EXPECT_EQ(lines[1], std::string(c.kept, 'x'));
        EXPECT_EQ(lines[2], "after");
        EXPECT_EQ(lines[3], "last");
    }
}

TEST(StderrDrain, ALongLineFromTheDaemonIsCutInItsFailureText) {
    ScriptedDaemon script(
        {R"({"err": ")" + std::string(100'000, 'y') + R"("})", R"({"err": "after"})", R"({"exit": 1})"});
    auto client = DaemonClient::connect(testing::test_python(), testing::link_context());
    ASSERT_FALSE(client);
    EXPECT_EQ(client.error(),
              "daemon exited before sending ready\n  daemon stderr (last 2):\n" + std::string(kCap, 'y') + "\nafter");
}

// A daemon that closes its output but keeps its error stream open (a child
// process of its own may hold it, for instance): the failure still comes,
// and it quotes the lines written before the output closed.
TEST(StderrDrain, StderrLeftOpenAfterStdoutClosedStillGivesTheTailAndTheStatus) {
    ScriptedDaemon script(
        {R"({"err": "one"})", R"({"err": "two\r"})", R"({"close_stdout": true})", R"({"wait_eof": true})"});
    const auto start = std::chrono::steady_clock::now();
    auto client = DaemonClient::connect(testing::test_python(), testing::link_context());
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_FALSE(client);
    EXPECT_EQ(client.error(), "daemon exited before sending ready\n  daemon stderr (last 2):\none\ntwo");
    // The stream only ends once the daemon does, and that waits for the
    // link to let go of its input: waiting for the end would take until the
    // daemon's own one-minute limit.
    EXPECT_LT(took, std::chrono::seconds(30));
}

}  // namespace
}  // namespace tessaloom
