#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <ostream>
#include <source_location>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "ipc/ipc.h"
#include "settings/settings.h"
#include "tests/support/temp_dir.h"

namespace tessaloom::testing {

// A real Python 3 for the stand-in (which runs on 3.11 too):
// $TESSALOOM_TEST_PYTHON, else /usr/bin/python3, else python3 on PATH.
std::string test_python();

// Discovery that finds this repository as the pipeline root and nothing else.
DiscoveryContext link_context();

// Makes the stand-in daemon replay `actions` (one JSON action each) for the
// daemons started while this object lives.
class ScriptedDaemon {
public:
    explicit ScriptedDaemon(const std::vector<std::string>& actions);
    ~ScriptedDaemon();
    ScriptedDaemon(const ScriptedDaemon&) = delete;
    ScriptedDaemon& operator=(const ScriptedDaemon&) = delete;

private:
    TempDir dir_{"tessaloom-script"};
};

// Everything a link reported, in order.
struct Recorder {
    using Event = std::variant<DaemonStatus, JsonValue>;
    std::mutex mutex;
    std::vector<Event> events;

    ReplySink sink();
    std::vector<Event> take();
};

// A JSON action: out("{...}") writes that line on stdout.
std::string out(std::string_view line);
// A JSON action that writes `text` on stdout as it stands, with no line feed
// of its own: a piece of a line that later actions finish.
std::string out_raw(std::string_view text);

// How long a test waits for the replies to one request. The daemons here
// answer within milliseconds; a fault that keeps a request from reaching them
// (a lost line feed, say) must fail the test rather than hang it.
inline constexpr std::chrono::seconds kReplyBound{10};

// Bounds one wait on a daemon: when the guard still stands kReplyBound after
// it was made, the test's child processes (its daemons) are killed, so the
// read that waits on them ends; the guard's end then fails the test at
// `where`, saying that `awaited` never arrived.
class ReplyBound {
public:
    explicit ReplyBound(std::string awaited, std::source_location where = std::source_location::current());
    ~ReplyBound();
    ReplyBound(const ReplyBound&) = delete;
    ReplyBound& operator=(const ReplyBound&) = delete;

private:
    std::string awaited_;
    std::source_location where_;
    std::mutex mutex_;
    std::condition_variable ended_cv_;
    bool ended_ = false;
    bool expired_ = false;  // written by the watch thread before it ends
    std::thread watch_;
};

// client.serve(request) under a ReplyBound; everything the sink got.
std::vector<Recorder::Event> serve_bounded(DaemonClient& client, const GenerateRequest& request, std::string awaited,
                                           std::source_location where = std::source_location::current());

}  // namespace tessaloom::testing

namespace tessaloom {
void PrintTo(const DaemonStatus& s, std::ostream* os);
}
