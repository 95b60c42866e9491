/*
 * Shared helpers for the IPC tests. Daemons are started with a discovery context that reports this
 * repository as the pipeline root and hides PYTHONPATH. ScriptedDaemon points every daemon spawned
 * meanwhile at a script of JSON actions through a process-wide environment variable. A Recorder
 * collects the status and JSON callbacks of a reply sink into one ordered list under its mutex.
 * ReplyBound starts a watcher thread that kills every live child once kReplyBound passes, and the
 * guard's destructor then reports the failure on the test thread; serve_bounded wraps one serve
 * call in such a guard.
 */
#include "daemon_fixture.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/process.h"

namespace tessaloom::testing {

namespace fs = std::filesystem;

std::string test_python() {
    // An empty variable counts as unset and falls through to the next choice.
    if (const char* p = std::getenv("TESSALOOM_TEST_PYTHON"); p && *p) return p;
    if (fs::exists("/usr/bin/python3")) return "/usr/bin/python3";
    const char* path = std::getenv("PATH");
    // With PATH unset the search gets an empty string; when nothing is found, the bare name is
    // returned as a last resort.
    if (auto found = find_program("python3", path ? path : "")) return found->string();
    return "python3";
}

DiscoveryContext link_context() {
    auto root = find_project_root();
    if (!root) throw std::runtime_error("the repository's pipeline root was not found");
    DiscoveryContext ctx;
    // The root is copied into the lambda as a string, so the context stays usable after this
    // function returns. PYTHONPATH is reported absent, so the daemon's path holds only the root's
    // package, and every other name goes to the real environment.
    ctx.env = [root = root->string()](std::string_view name) -> std::optional<std::string> {
        if (name == "TESSALOOM_ROOT") return root;
        if (name == "PYTHONPATH") return std::nullopt;
        return process_env(name);
    };
    return ctx;
}

ScriptedDaemon::ScriptedDaemon(const std::vector<std::string>& actions) {
    std::ofstream f(dir_.path() / "script.jsonl", std::ios::binary);
    for (const auto& a : actions) f << a << '\n';
    // The file is closed before the variable is set, so a daemon that sees the variable finds the
    // whole script.
    f.close();
    ::setenv("TESSALOOM_DAEMON_SCRIPT", (dir_.path() / "script.jsonl").c_str(), 1);
}

// setenv overwrites, so only the latest script applies; this unsets the variable whatever another
// object set meanwhile.
ScriptedDaemon::~ScriptedDaemon() { ::unsetenv("TESSALOOM_DAEMON_SCRIPT"); }

// Both callbacks capture this, so the Recorder must outlive the sink. Sharing one vector and mutex
// keeps statuses and JSON values in arrival order across threads.
ReplySink Recorder::sink() {
    return ReplySink{
        [this](DaemonStatus s) {
            std::lock_guard lock(mutex);
            events.emplace_back(std::move(s));
        },
        [this](JsonValue v) {
            std::lock_guard lock(mutex);
            events.emplace_back(std::move(v));
        },
    };
}

std::vector<Recorder::Event> Recorder::take() {
    std::lock_guard lock(mutex);
    // Hands back all events so far and leaves the list empty for the next request.
    return std::exchange(events, {});
}

namespace {

// The JSON action {"<name>": "<text>"}.
std::string text_action(std::string_view name, std::string_view text) {
    std::string a = "{\"" + std::string(name) + "\": \"";
    static constexpr char kHex[] = "0123456789abcdef";
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20) {
            a += "\\u00";
            a += kHex[u >> 4];
            a += kHex[u & 15];
            continue;
        }
        if (c == '"' || c == '\\') a += '\\';
        a += c;
    }
    return a + "\"}";
}

}  // namespace

std::string out(std::string_view line) { return text_action("out", line); }

std::string out_raw(std::string_view text) { return text_action("out_raw", text); }

namespace {

// Every live child of this process, found through /proc.
std::vector<pid_t> child_processes() {
    std::vector<pid_t> children;
    const pid_t self = ::getpid();
    std::error_code ec;
    // The error_code overload leaves the loop, and so the result, empty when /proc cannot be read.
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        // Only all-digit names are process directories.
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream f(entry.path() / "stat");
        std::string stat((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        // "pid (command) state ppid ...": the command may hold spaces and parentheses.
        const auto close = stat.rfind(')');
        // A process that ended after the listing leaves an empty read with no ')' and is skipped.
        if (close == std::string::npos) continue;
        std::istringstream rest(stat.substr(close + 1));
        char state = 0;
        pid_t parent = 0;
        // Zombies are left out because they have already exited. For example, a stat of "42 (a) b)
        // S 7 ..." leaves " S 7 ..." after the last ')', which gives state S and parent 7.
        if (rest >> state >> parent && parent == self && state != 'Z') children.push_back(std::stoi(name));
    }
    return children;
}

}  // namespace

ReplyBound::ReplyBound(std::string awaited, std::source_location where)
    : awaited_(std::move(awaited)), where_(where), watch_([this] {
          std::unique_lock lock(mutex_);
          // Returns early once the destructor sets ended_. The predicate also covers spurious
          // wakeups and a destructor that ran before this wait began.
          if (ended_cv_.wait_for(lock, kReplyBound, [this] { return ended_; })) return;
          expired_ = true;
          // Every child of the test process gets SIGKILL, not only daemons, so a read blocked on a
          // daemon's pipe can end.
          for (pid_t child : child_processes()) ::kill(child, SIGKILL);
      }) {}

// The failure is added here, on the test's own thread, where the test's
// SCOPED_TRACE names the case.
ReplyBound::~ReplyBound() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so the watcher's predicate cannot miss it.
        ended_ = true;
    }
    ended_cv_.notify_all();
    // Joining first makes expired_ safe to read here and guarantees that any kill has already
    // happened.
    watch_.join();
    if (expired_)
        ADD_FAILURE_AT(where_.file_name(), static_cast<int>(where_.line()))
            << awaited_ << " did not arrive within " << kReplyBound.count() << " s; the daemon was killed";
}

std::vector<Recorder::Event> serve_bounded(DaemonClient& client, const GenerateRequest& request, std::string awaited,
                                           std::source_location where) {
    // The recorder outlives the guard, so events are taken only after the guard has reported any
    // timeout.
    Recorder rec;
    {
        ReplyBound bound(std::move(awaited), where);
        // Blocks until the request's replies end; if the replies hang, the guard's watcher breaks
        // the wait.
        client.serve(request, rec.sink());
    }
    return rec.take();
}

}  // namespace tessaloom::testing

namespace tessaloom {

void PrintTo(const DaemonStatus& s, std::ostream* os) {
    // Lets gtest print statuses in failure messages; a status that matches none of these branches
    // prints nothing.
    if (s.is<DaemonStatus::Starting>()) *os << "Starting";
    else if (s.is<DaemonStatus::Connected>()) *os << "Connected";
    else if (s.is<DaemonStatus::Done>()) *os << "Done";
    else if (auto* p = s.get_if<DaemonStatus::Progress>())
        *os << "Progress(\"" << p->step_title << "\", " << p->step_n << ", " << p->total_steps << ")";
    else if (auto* f = s.get_if<DaemonStatus::Failed>()) *os << "Failed(\"" << f->message << "\")";
}

}  // namespace tessaloom
