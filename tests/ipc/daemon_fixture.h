#pragma once

#include <filesystem>
#include <mutex>
#include <ostream>
#include <string>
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

}  // namespace tessaloom::testing

namespace tessaloom {
void PrintTo(const DaemonStatus& s, std::ostream* os);
}
