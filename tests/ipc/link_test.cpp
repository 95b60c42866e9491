/*
 * End-to-end tests of DaemonClient against scripted daemons run by a real Python. connect_scripted
 * installs a script of JSON actions for the length of one connect, so the daemon spawned there
 * replays it, and DaemonClient::connect returns either a client or an error text. The handshake
 * cases fix which ready lines are accepted and how failures read. The stderr tests fix the tail of
 * daemon lines added to errors. The reply tests run one request through serve_bounded and compare
 * the recorded events, and two tests swap in a shell script to inspect the exact bytes a daemon
 * receives.
 */
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "daemon_fixture.h"
#include "tests/support/temp_dir.h"

namespace tessaloom {
namespace {

using testing::out;
using testing::out_raw;
using testing::Recorder;
using testing::ScriptedDaemon;
using Event = Recorder::Event;
using P = DaemonStatus::Progress;
using F = DaemonStatus::Failed;

const std::string kReady = R"({"ready": true})";
const std::string kRead = R"({"read": true})";
const std::string kWaitEof = R"({"wait_eof": true})";
// Every request reports this progress, 0 of 1, before any reply is read.
const P kConnecting{"Connecting\u2026", 0, 1};

std::string replace_python(std::string text, const std::string& python) {
    const std::string key = "{py}";
    // The search resumes after the inserted text, so a path that itself contains "{py}" is not
    // replaced again. For example, "a {py} b" with /usr/bin/python3 gives "a /usr/bin/python3 b".
    for (auto at = text.find(key); at != std::string::npos; at = text.find(key, at + python.size()))
        text.replace(at, key.size(), python);
    return text;
}

std::expected<DaemonClient, std::string> connect_scripted(const std::vector<std::string>& actions) {
    // The variable is set only while connect runs, which is when the daemon is spawned.
    ScriptedDaemon script(actions);
    return DaemonClient::connect(testing::test_python(), testing::link_context());
}

TEST(Handshake, EveryOutcome) {
    struct Case {
        const char* name;
        std::vector<std::string> actions;
        std::optional<std::string> error;  // absent: accepted
    };
    const std::string mismatch_1_0 = R"(schema version mismatch: daemon offered ["1.0"], app supports ["2.0"])";
    // Lines before ready that are valid JSON but not a string-typed ready are skipped, while a
    // non-JSON or blank line fails and names the interpreter. A ready with no string versions is
    // accepted. A schema_versions array wins over schema_version, whose string is used only when
    // the array is missing or not an array, and non-string entries are skipped. A line with a
    // string schema_version and no type counts as a legacy daemon, offered as "1.0-legacy" with a
    // hint.
    const Case cases[] = {
        {"ready", {kReady}, std::nullopt},
        {"ready with CRLF", {R"({"out_raw": "{\"type\":\"ready\",\"schema_versions\":[\"2.0\"]}\r\n"})"}, std::nullopt},
        {"banner first",
         {out("Pipeline v0.1 starting"), kReady},
         "daemon sent non-JSON on stdout: Pipeline v0.1 starting\n  interpreter: {py}"},
        {"blank line first", {out("   "), kReady}, "daemon sent non-JSON on stdout: \n  interpreter: {py}"},
        {"log line ignored", {out(R"({"type":"log","message":"warming up"})"), kReady}, std::nullopt},
        {"other type kinds ignored", {out(R"({"type":5})"), out(R"({"type":null})"), kReady}, std::nullopt},
        {"values without type ignored",
         {out("[1,2]"), out("\"text\""), out("7"), out(R"({"v":1})"), kReady},
         std::nullopt},
        {"offers 1.0 and 2.0", {out(R"({"type":"ready","schema_versions":["1.0","2.0"]})")}, std::nullopt},
        {"empty offer", {out(R"({"type":"ready","schema_versions":[]})")}, std::nullopt},
        {"only numbers offered", {out(R"({"type":"ready","schema_versions":[1,2]})")}, std::nullopt},
        {"no version at all", {out(R"({"type":"ready"})")}, std::nullopt},
        {"offers only 1.0", {out(R"({"type":"ready","schema_versions":["1.0"]})")}, mismatch_1_0},
        {"non-strings skipped", {out(R"({"type":"ready","schema_versions":[2,"1.0",null]})")}, mismatch_1_0},
        {"single schema_version 2.0", {out(R"({"type":"ready","schema_version":"2.0"})")}, std::nullopt},
        {"list wins over single",
         {out(R"({"type":"ready","schema_versions":["1.0"],"schema_version":"2.0"})")},
         mismatch_1_0},
        {"single used when list is not an array",
         {out(R"({"type":"ready","schema_versions":"2.0","schema_version":"1.0"})")},
         mismatch_1_0},
        {"escaped in the text",
         {out(R"({"type":"ready","schema_versions":["a\"b\\c\n"]})")},
         R"(schema version mismatch: daemon offered ["a\"b\\c\n"], app supports ["2.0"])"},
        {"legacy daemon",
         {out(R"({"schema_version":"1.0","name":"old"})")},
         "schema version mismatch: daemon offered [\"1.0-legacy\"], app supports [\"2.0\"]. "
         "Daemon predates the v1\u2194v2 handshake. Update the Python pipeline "
         "(`pip install -U quenfold-pipeline>=0.2.0`) or run with `--features ipc_v1_compat` on the client."},
        {"legacy number ignored", {out(R"({"schema_version":1})"), kReady}, std::nullopt},
        {"exit before ready", {R"({"exit": 3})"}, "daemon exited before sending ready"},
        {"output ends before ready",
         {out(R"({"type":"log"})"), R"({"exit": 0})"},
         "daemon exited before sending ready"},
        {"not UTF-8", {R"({"out_hex": "c3280a"})", kReady}, "stream did not contain valid UTF-8"},
    };
    const std::string py = testing::test_python();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto actions = c.actions;
        // The daemon then stays up until the client closes its input, instead of exiting right
        // after ready.
        actions.push_back(kWaitEof);
        auto client = connect_scripted(actions);
        if (c.error) {
            ASSERT_FALSE(client);
            // Expected errors may hold {py}, which is replaced with the interpreter actually used.
            EXPECT_EQ(client.error(), replace_python(*c.error, py));
        } else {
            EXPECT_TRUE(client) << client.error();
        }
    }
}

TEST(Handshake, SpawnFailureNamesTheCommand) {
    // The message names the full command and the OS error.
    auto client = DaemonClient::connect("/no/such/python", testing::link_context());
    ASSERT_FALSE(client);
    EXPECT_EQ(client.error(),
              "daemon: failed to spawn `/no/such/python -m pipeline.daemon`: No such file or directory (os error 2)");
}

TEST(Handshake, WithoutRootTheModuleIsMissing) {
    DiscoveryContext nowhere;
    // An environment with nothing in it finds no root, so Python starts without the pipeline
    // package on its path and exits; the error carries the daemon's stderr.
    nowhere.env = [](std::string_view) { return std::optional<std::string>(); };
    auto client = DaemonClient::connect(testing::test_python(), nowhere);
    ASSERT_FALSE(client);
    EXPECT_TRUE(client.error().starts_with("daemon exited before sending ready\n  daemon stderr (last 1):\n"))
        << client.error();
    EXPECT_NE(client.error().find("No module named 'pipeline'"), std::string::npos) << client.error();
}

TEST(StderrTail, LastTwentyLinesOfADaemonThatDies) {
    std::vector<std::string> actions = {R"({"err_repeat": "line {i}", "count": 22})",
                                        R"({"err_raw": "line 23\r\nline 24\r\n"})",
                                        R"({"err_raw": "line 25"})",
                                        R"({"exit": 1})"};
    auto client = connect_scripted(actions);
    ASSERT_FALSE(client);
    std::string expected = "daemon exited before sending ready\n  daemon stderr (last 20):\n";
    // Lines are joined by line feeds, with none after the last.
    for (int i = 6; i <= 25; ++i) expected += "line " + std::to_string(i) + (i < 25 ? "\n" : "");
    EXPECT_EQ(client.error(), expected);
}

TEST(StderrTail, KeepsReadingAfterALineThatIsNotUtf8) {
    // The tail keeps the line that is not valid UTF-8 and goes on to read the next one.
    auto client = connect_scripted({R"({"err_hex": "6f6bff0a"})", R"({"err": "after"})", R"({"exit": 1})"});
    ASSERT_FALSE(client);
    EXPECT_EQ(client.error(), "daemon exited before sending ready\n  daemon stderr (last 2):\nok\xEF\xBF\xBD\nafter");
}

TEST(StderrTail, AFloodingDaemonNeverBlocks) {
    // Far more than a pipe holds: without a reader the daemon would block
    // before its ready line and the handshake would never end.
    std::string line(200, 'x');
    // That is 20000 lines of about 206 bytes each, roughly 4 MB, all written before ready.
    auto client = connect_scripted({R"({"err_repeat": ")" + line + R"( {i}", "count": 20000})",
                                    kReady,
                                    kRead,
                                    out(R"({"type":"error","message":"done"})"),
                                    kWaitEof});
    ASSERT_TRUE(client) << client.error();
    EXPECT_EQ(testing::serve_bounded(*client, GenerateRequest{}, "the error \"done\""),
              (std::vector<Event>{kConnecting, F{"done"}}));
    auto tail = client->stderr_tail().snapshot();
    // However much was written, the tail holds at most kMaxLines.
    EXPECT_LE(tail.size(), StderrTail::kMaxLines);
}

TEST(StderrTail, TextForms) {
    StderrTail tail;
    // An empty tail adds nothing; otherwise a header with the line count comes before the lines.
    EXPECT_EQ(stderr_tail_text(tail), "");
    tail.push("one");
    EXPECT_EQ(stderr_tail_text(tail), "\n  daemon stderr (last 1):\none");
}

// Runs one request against a daemon that answers with `replies`.
std::vector<Event> replies_to(const std::vector<std::string>& replies) {
    // Every daemon here sends ready, reads one request, sends the given replies, then waits for
    // its input to close.
    std::vector<std::string> actions = {kReady, kRead};
    actions.insert(actions.end(), replies.begin(), replies.end());
    actions.push_back(kWaitEof);
    auto client = connect_scripted(actions);
    EXPECT_TRUE(client) << client.error();
    // A failed connect returns no events, so the comparison fails instead of using an error as a
    // client.
    if (!client) return {};
    return testing::serve_bounded(*client, GenerateRequest{}, "the reply that ends the request");
}

TEST(Replies, LineRules) {
    struct Case {
        const char* name;
        std::vector<std::string> replies;
        std::vector<Event> expected;
    };
    // An error reply ends the request without Done, so it closes the cases that send no lesson.
    const std::string end = out(R"({"type":"error","message":"end"})");
    // A lesson line far longer than one read, written in pieces with a pause
    // after some; one piece ends inside a character ("ế" is e1 ba bf).
    const std::string pause = R"({"sleep_ms": 20})";
    // Each half is far longer than one read, so the reader must join pieces, including a character
    // split across two writes with a pause between them.
    const std::string before(40000, 'a'), after(40000, 'b');
    const std::vector<std::string> long_lesson_in_pieces = {
        out_raw(R"({"type":"lesson","payload":{"id":"long","text":")" + before),
        R"({"out_hex": "e1ba"})",
        pause,
        R"({"out_hex": "bf"})",
        out_raw(after),
        pause,
        out(R"("}})"),
    };
    const JsonValue long_lesson(
        JsonValue::Object{{"id", JsonValue("long")}, {"text", JsonValue(before + "ế" + after)}});
    // Progress fields fall back to "", 0 and 1 when they are missing, of the wrong kind, negative
    // or written as floats, and 2.0 counts as a float. A step of 4294967298 keeps its low 32 bits,
    // 4294967298 - 4294967296 = 2, and a total of 0 stays 0. Blank and unknown lines are skipped.
    // A lesson gives its payload, or null when there is none, then Done. An error needs a string
    // message, else it reads "unknown error". A daemon that exits mid-request, or bytes that are
    // not UTF-8, fail the request.
    const Case cases[] = {
        {"progress",
         {out(R"({"type":"progress","step_title":"Outline","step_n":2,"total_steps":5})"), end},
         {kConnecting, P{"Outline", 2, 5}, F{"end"}}},
        {"progress without fields", {out(R"({"type":"progress"})"), end}, {kConnecting, P{"", 0, 1}, F{"end"}}},
        {"negative and float numbers",
         {out(R"({"type":"progress","step_title":7,"step_n":-1,"total_steps":2.5})"),
          out(R"({"type":"progress","step_title":"t","step_n":2.0,"total_steps":-3})"),
          end},
         {kConnecting, P{"", 0, 1}, P{"t", 0, 1}, F{"end"}}},
        {"numbers as strings",
         {out(R"({"type":"progress","step_n":"3","total_steps":"4"})"), end},
         {kConnecting, P{"", 0, 1}, F{"end"}}},
        {"zero total and low 32 bits",
         {out(R"({"type":"progress","step_n":4294967298,"total_steps":0})"), end},
         {kConnecting, P{"", 2, 0}, F{"end"}}},
        {"blank lines skipped", {out(""), out("  \t "), R"({"out_raw": "\r\n"})", end}, {kConnecting, F{"end"}}},
        {"lesson",
         {out(R"({"type":"lesson","payload":{"id":"x"}})")},
         {kConnecting, JsonValue(JsonValue::Object{{"id", JsonValue("x")}}), DaemonStatus::Done{}}},
        {"a long lesson line written in pieces",
         long_lesson_in_pieces,
         {kConnecting, long_lesson, DaemonStatus::Done{}}},
        {"lesson without payload",
         {out(R"({"type":"lesson"})")},
         {kConnecting, JsonValue(nullptr), DaemonStatus::Done{}}},
        {"error without message", {out(R"({"type":"error"})")}, {kConnecting, F{"unknown error"}}},
        {"error with a number", {out(R"({"type":"error","message":5})")}, {kConnecting, F{"unknown error"}}},
        {"unknown lines ignored",
         {out(R"({"type":"log","message":"x"})"),
          out(R"({"type":5})"),
          out(R"({"kind":"progress"})"),
          out("[1]"),
          out("\"progress\""),
          end},
         {kConnecting, F{"end"}}},
        {"daemon dies mid-request",
         {out(R"({"type":"progress","step_title":"a","step_n":1,"total_steps":2})"), R"({"exit": 3})"},
         {kConnecting, P{"a", 1, 2}, F{"daemon closed stdout"}}},
        {"not UTF-8", {R"({"out_hex": "ff0a"})"}, {kConnecting, F{"stream did not contain valid UTF-8"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(replies_to(c.replies), c.expected);
    }
}

TEST(Replies, NonJsonFailsWithTheReadersMessage) {
    // Reply lines that are not JSON fail with the parser's message. In {"type":"progress",} the
    // '}' after the comma is column 20.
    EXPECT_EQ(replies_to({out("oops")}), (std::vector<Event>{kConnecting, F{"expected value at line 1 column 1"}}));
    EXPECT_EQ(replies_to({out(R"({"type":"progress",})")}),
              (std::vector<Event>{kConnecting, F{"trailing comma at line 1 column 20"}}));
}

TEST(Replies, StaleLinesAnswerTheNextRequest) {
    // The first lesson ends the first request at Done. The later lines stay unread and answer the
    // second request, the stale progress included.
    auto client = connect_scripted({kReady,
                                    kRead,
                                    out(R"({"type":"lesson","payload":1})"),
                                    out(R"({"type":"progress","step_title":"stale","step_n":9,"total_steps":9})"),
                                    out(R"({"type":"lesson","payload":2})"),
                                    kWaitEof});
    ASSERT_TRUE(client) << client.error();
    EXPECT_EQ(testing::serve_bounded(*client, GenerateRequest{}, "the first lesson"),
              (std::vector<Event>{kConnecting, JsonValue(1), DaemonStatus::Done{}}));
    EXPECT_EQ(testing::serve_bounded(*client, GenerateRequest{}, "the second lesson"),
              (std::vector<Event>{kConnecting, P{"stale", 9, 9}, JsonValue(2), DaemonStatus::Done{}}));
}

TEST(Replies, WritingToADaemonThatClosedItsInput) {
    // The daemon closes its input after reading the first request, then answers it and lingers for
    // 100 ms.
    auto client = connect_scripted({kReady,
                                    kRead,
                                    R"({"close_stdin": true})",
                                    out(R"({"type":"error","message":"first"})"),
                                    R"({"sleep_ms": 100})"});
    ASSERT_TRUE(client) << client.error();
    EXPECT_EQ(testing::serve_bounded(*client, GenerateRequest{}, "the error \"first\""),
              (std::vector<Event>{kConnecting, F{"first"}}));
    // Writing the second request into the closed input fails with the OS error for a broken pipe.
    EXPECT_EQ(testing::serve_bounded(*client, GenerateRequest{}, "the broken pipe"),
              (std::vector<Event>{kConnecting, F{"Broken pipe (os error 32)"}}));
}

// A daemon of a few shell lines keeps the first line it is sent, so the
// bytes can be compared with the request line and its one line feed.
TEST(Replies, TheDaemonReceivesTheRequestLineAndOneLineFeed) {
    namespace fs = std::filesystem;
    testing::TempDir tmp("tessaloom-request");
    const fs::path& dir = tmp.path();
    fs::path fake = dir / "fake-python";
    fs::path got = dir / "got";
    // The script sends ready, saves the first line of its input to got, answers with an error,
    // then reads its input to the end. The error is sent after the copy, so the file is complete
    // once that reply arrives.
    std::ofstream(fake) << "#!/bin/sh\n"
                           "echo '{\"type\":\"ready\",\"schema_versions\":[\"2.0\"]}'\n"
                           "head -n 1 > '"
                        << got.string()
                        << "'\n"
                           "echo '{\"type\":\"error\",\"message\":\"kept\"}'\n"
                           "cat > /dev/null\n";
    fs::permissions(fake, fs::perms::owner_all);
    GenerateRequest request;
    request.topic_slug = "Phép nhân";
    request.difficulty = "advanced";
    request.instruction_prompt = "two\nlines";
    request.provider = {"https://x/v1", "key", "m"};
    request.rotation_count = 255;
    request.enabled_block_types = std::vector<std::string>{"text"};
    {
        auto client = DaemonClient::connect(fake.string(), testing::link_context());
        ASSERT_TRUE(client) << client.error();
        EXPECT_EQ(testing::serve_bounded(*client, request, "the error \"kept\""),
                  (std::vector<Event>{kConnecting, F{"kept"}}));
    }
    // An unset target_language is written as an empty string, the newline in the prompt is
    // escaped, and the line ends in exactly one line feed.
    EXPECT_EQ(testing::read_all(got),
              "{\"type\":\"generate\",\"schema_version\":\"2.0\",\"topic_slug\":\"Phép nhân\","
              "\"difficulty\":\"advanced\",\"source_material\":\"\",\"instruction_prompt\":\"two\\nlines\","
              "\"target_language\":\"\",\"provider\":{\"base_url\":\"https://x/v1\",\"api_key\":\"key\","
              "\"model\":\"m\"},\"rotation_count\":255,\"enabled_block_types\":[\"text\"]}\n");
}

TEST(Replies, TheRequestLineReachesTheDaemon) {
    // The lesson action answers with a lesson built from the request; the test expects its title
    // to be the topic slug.
    auto client = connect_scripted({kReady, kRead, R"({"lesson": true})", kWaitEof});
    ASSERT_TRUE(client) << client.error();
    GenerateRequest request;
    request.topic_slug = "Phép nhân\nhai dòng";
    request.enabled_block_types = std::vector<std::string>{"flashcard"};
    auto events = testing::serve_bounded(*client, request, "the stand-in's lesson");
    // The three events are Connecting, the lesson, then Done.
    ASSERT_EQ(events.size(), 3u);
    const auto& lesson = std::get<JsonValue>(events[1]);
    ASSERT_TRUE(lesson.find("title"));
    // The escaped newline and the non-ASCII text come back unchanged.
    EXPECT_EQ(lesson.find("title")->as_string(), "Phép nhân\nhai dòng");
}

}  // namespace
}  // namespace tessaloom
