#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <string>

#include <sys/types.h>

#include "ipc/daemon_status.h"
#include "ipc/generate_request.h"
#include "ipc/line_reader.h"
#include "ipc/stderr_tail.h"
#include "platform/process.h"
#include "schema/json_value.h"
#include "settings/discovery.h"

namespace tessaloom {

// Where one request's replies go, in the order the daemon sent them.
struct ReplySink {
    std::function<void(DaemonStatus)> status;
    std::function<void(JsonValue)> lesson;  // always followed by status Done
};

namespace detail {
struct StderrDrain;
}

// The running daemon after an accepted handshake. Dropping the client
// closes the daemon's input (the daemon then ends by itself); the process
// is never killed.
class DaemonClient {
public:
    // Starts `{python} -m pipeline.daemon` with the pipeline root as its
    // working folder and completes the handshake. The error is the text
    // that follows "Failed to start daemon: ".
    [[nodiscard]] static std::expected<DaemonClient, std::string> connect(const std::string& python);
    [[nodiscard]] static std::expected<DaemonClient, std::string> connect(const std::string& python,
                                                                          const DiscoveryContext& ctx);

    DaemonClient(DaemonClient&&) noexcept;
    DaemonClient& operator=(DaemonClient&&) noexcept;
    ~DaemonClient();

    // Writes the request line and a line feed; the error is the system's message.
    [[nodiscard]] std::expected<void, std::string> send_request(const GenerateRequest& request);

    // Reads reply lines until one ends the request (a lesson, an error, or a
    // failure), reporting each status change.
    void read_replies(const ReplySink& sink);

    // The Progress "Connecting…" status, the request line, then the replies.
    void serve(const GenerateRequest& request, const ReplySink& sink);

    const std::string& interpreter() const { return python_; }
    const StderrTail& stderr_tail() const;
    pid_t pid() const { return pid_; }

private:
    DaemonClient() = default;

    std::string python_;
    pid_t pid_ = -1;
    UniqueFd in_;
    UniqueFd out_;
    std::unique_ptr<LineReader> reader_;
    std::shared_ptr<detail::StderrDrain> drain_;
};

// The environment entries and working folder of the daemon's process.
ProcessSpec daemon_process_spec(const std::string& python, const DiscoveryContext& ctx);

}  // namespace tessaloom
