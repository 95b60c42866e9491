#include "daemon_fixture.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "platform/process.h"

namespace tessaloom::testing {

namespace fs = std::filesystem;

std::string test_python() {
    if (const char* p = std::getenv("TESSALOOM_TEST_PYTHON"); p && *p) return p;
    if (fs::exists("/usr/bin/python3")) return "/usr/bin/python3";
    const char* path = std::getenv("PATH");
    if (auto found = find_program("python3", path ? path : "")) return found->string();
    return "python3";
}

DiscoveryContext link_context() {
    auto root = find_project_root();
    if (!root) throw std::runtime_error("the repository's pipeline root was not found");
    DiscoveryContext ctx;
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
    f.close();
    ::setenv("TESSALOOM_DAEMON_SCRIPT", (dir_.path() / "script.jsonl").c_str(), 1);
}

ScriptedDaemon::~ScriptedDaemon() { ::unsetenv("TESSALOOM_DAEMON_SCRIPT"); }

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
    return std::exchange(events, {});
}

std::string out(std::string_view line) {
    std::string a = "{\"out\": \"";
    static constexpr char kHex[] = "0123456789abcdef";
    for (char c : line) {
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

}  // namespace tessaloom::testing

namespace tessaloom {

void PrintTo(const DaemonStatus& s, std::ostream* os) {
    if (s.is<DaemonStatus::Starting>()) *os << "Starting";
    else if (s.is<DaemonStatus::Connected>()) *os << "Connected";
    else if (s.is<DaemonStatus::Done>()) *os << "Done";
    else if (auto* p = s.get_if<DaemonStatus::Progress>())
        *os << "Progress(\"" << p->step_title << "\", " << p->step_n << ", " << p->total_steps << ")";
    else if (auto* f = s.get_if<DaemonStatus::Failed>()) *os << "Failed(\"" << f->message << "\")";
}

}  // namespace tessaloom
