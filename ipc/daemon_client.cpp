#include "ipc/daemon_client.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "ipc/schema_check.h"
#include "platform/os_error.h"
#include "platform/utf8.h"
#include "schema/text_reader.h"

namespace tessaloom {

namespace fs = std::filesystem;

namespace detail {

// The thread that drains the daemon's standard error. It also reaps the
// child once the stream has ended, so the child never lingers as a zombie;
// only this thread ever waits for that pid.
struct StderrDrain {
    StderrTail tail;
    std::mutex mutex;
    std::condition_variable ended_cv;
    bool ended = false;

    // Waits up to `limit` for the stream to end; true when it has.
    bool wait_for_end(std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex);
        return ended_cv.wait_for(lock, limit, [&] { return ended; });
    }
};

}  // namespace detail

namespace {

// When the daemon dies before its ready line, its last words usually
// explain why; they reach the tail through another thread, so give that
// thread a moment to take in what the dead process wrote.
constexpr std::chrono::milliseconds kExitTailWait{2000};

void start_drain(std::shared_ptr<detail::StderrDrain> drain, UniqueFd err, pid_t pid) {
    std::thread([drain = std::move(drain), err = std::move(err), pid]() mutable {
        read_stderr_tail(err.get(), drain->tail);
        err.reset();
        {
            std::lock_guard lock(drain->mutex);
            drain->ended = true;
        }
        drain->ended_cv.notify_all();
        // Only reaps the child, so it leaves no zombie; how it ended is
        // told by the reply stream and the tail, not by its status.
        (void)wait_process(pid);
    }).detach();
}

std::string_view trim(std::string_view s) { return trim_white_space(s); }

std::uint32_t count_field(const JsonValue& reply, std::string_view key, std::uint32_t fallback) {
    const JsonValue* v = reply.find(key);
    if (!v || !v->is_unsigned()) return fallback;
    return static_cast<std::uint32_t>(v->as_unsigned());  // keeps the low 32 bits
}

}  // namespace

ProcessSpec daemon_process_spec(const std::string& python, const DiscoveryContext& ctx) {
    ProcessSpec cmd;
    cmd.program = python;
    cmd.args = {"-m", "pipeline.daemon"};
    cmd.in = cmd.out = cmd.err = Stdio::Pipe;
    cmd.env = {{"PYTHONUNBUFFERED", "1"}, {"PYTHONIOENCODING", "utf-8"}};
    if (auto root = find_project_root(ctx)) {
        cmd.working_dir = *root;
        if (auto py_dir = pipeline_python_dir(ctx)) {
            // The child starts in the root: a relative folder would be taken
            // from there and miss the package, so it is made absolute here.
            std::error_code ec;
            fs::path dir = py_dir->is_relative() ? fs::absolute(*py_dir, ec) : *py_dir;
            if (ec) dir = *py_dir;
            std::string path = dir.string();
            auto inherited = ctx.env ? ctx.env("PYTHONPATH") : std::nullopt;
            if (inherited && !trim(*inherited).empty()) path += ":" + *inherited;
            cmd.env.emplace_back("PYTHONPATH", std::move(path));
        }
    }
    return cmd;
}

std::expected<DaemonClient, std::string> DaemonClient::connect(const std::string& python) {
    return connect(python, process_discovery_context());
}

std::expected<DaemonClient, std::string> DaemonClient::connect(const std::string& python, const DiscoveryContext& ctx) {
    // A write to a daemon that has died must fail as a value, not end us.
    ignore_sigpipe();
    auto child = spawn_process(daemon_process_spec(python, ctx));
    if (!child)
        return std::unexpected("daemon: failed to spawn `" + python +
                               " -m pipeline.daemon`: " + os_error_text(child.error()));
    if (!child->in.valid()) return std::unexpected(std::string("daemon: no stdin"));
    if (!child->out.valid()) return std::unexpected(std::string("daemon: no stdout"));
    if (!child->err.valid()) return std::unexpected(std::string("daemon: no stderr"));

    DaemonClient c;
    c.python_ = python;
    c.pid_ = child->pid;
    c.in_ = std::move(child->in);
    c.out_ = std::move(child->out);
    c.drain_ = std::make_shared<detail::StderrDrain>();
    start_drain(c.drain_, std::move(child->err), c.pid_);
    c.reader_ = std::make_unique<LineReader>(c.out_.get(), 8192);

    for (;;) {
        auto line = c.reader_->read_line();
        if (std::holds_alternative<LineReader::End>(line)) {
            c.drain_->wait_for_end(kExitTailWait);
            return std::unexpected("daemon exited before sending ready" + stderr_tail_text(c.drain_->tail));
        }
        if (auto* e = std::get_if<LineReader::Error>(&line)) return std::unexpected(e->message);
        const std::string& text = std::get<LineReader::Line>(line).text;
        auto value = read_json_value(text);
        if (!value)
            return std::unexpected("daemon sent non-JSON on stdout: " + std::string(trim(text)) +
                                   "\n  interpreter: " + python + stderr_tail_text(c.drain_->tail));
        if (const JsonValue* type = value->find("type")) {
            if (!(type->is_string() && type->as_string() == "ready")) continue;
            std::vector<std::string> offered;
            if (const JsonValue* list = value->find("schema_versions"); list && list->is_array()) {
                for (const auto& v : list->as_array())
                    if (v.is_string()) offered.push_back(v.as_string());
            } else if (const JsonValue* one = value->find("schema_version"); one && one->is_string()) {
                offered.push_back(one->as_string());
            }
            if (offered.empty()) return c;
            if (auto accepted = check_daemon_schema(offered); !accepted)
                return std::unexpected(schema_mismatch_text(accepted.error()));
            return c;
        }
        if (const JsonValue* legacy = value->find("schema_version"); legacy && legacy->is_string()) {
            return std::unexpected(schema_mismatch_text(SchemaMismatch{
                {legacy->as_string() + "-legacy"}, {std::string(kProtocolVersion)}, std::string(kLegacyDaemonHint)}));
        }
    }
}

DaemonClient::DaemonClient(DaemonClient&&) noexcept = default;
DaemonClient& DaemonClient::operator=(DaemonClient&&) noexcept = default;
DaemonClient::~DaemonClient() = default;

const StderrTail& DaemonClient::stderr_tail() const { return drain_->tail; }

std::expected<void, std::string> DaemonClient::send_request(const GenerateRequest& request) {
    std::string line = request_line(request);
    line += '\n';
    if (auto w = write_all(in_.get(), line); !w) return std::unexpected(os_error_text(w.error()));
    return {};
}

void DaemonClient::read_replies(const ReplySink& sink) {
    auto status = [&](DaemonStatus s) {
        if (sink.status) sink.status(std::move(s));
    };
    for (;;) {
        auto line = reader_->read_line();
        if (std::holds_alternative<LineReader::End>(line)) return status(DaemonStatus::Failed{"daemon closed stdout"});
        if (auto* e = std::get_if<LineReader::Error>(&line)) return status(DaemonStatus::Failed{e->message});
        const std::string& text = std::get<LineReader::Line>(line).text;
        if (trim(text).empty()) continue;
        auto reply = read_json_value(text);
        if (!reply) return status(DaemonStatus::Failed{reply.error().text()});
        const JsonValue* type = reply->find("type");
        if (!type || !type->is_string()) continue;
        const std::string& t = type->as_string();
        if (t == "progress") {
            const JsonValue* title = reply->find("step_title");
            status(DaemonStatus::Progress{title && title->is_string() ? title->as_string() : std::string(),
                                          count_field(*reply, "step_n", 0),
                                          count_field(*reply, "total_steps", 1)});
        } else if (t == "lesson") {
            const JsonValue* payload = reply->find("payload");
            if (sink.lesson) sink.lesson(payload ? *payload : JsonValue(nullptr));
            return status(DaemonStatus::Done{});
        } else if (t == "error") {
            const JsonValue* message = reply->find("message");
            return status(DaemonStatus::Failed{message && message->is_string() ? message->as_string()
                                                                               : std::string("unknown error")});
        }
    }
}

void DaemonClient::serve(const GenerateRequest& request, const ReplySink& sink) {
    if (sink.status) sink.status(connecting_status());
    if (auto sent = send_request(request); !sent) {
        if (sink.status) sink.status(DaemonStatus::Failed{sent.error()});
        return;
    }
    read_replies(sink);
}

}  // namespace tessaloom
