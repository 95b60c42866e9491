#pragma once
// The long-lived generation link: starts the daemon once, then serves the
// requests of the channel one at a time.
//
// Wiring (for the window's Root):
//
//     auto [daemon_link, requests] = make_daemon_link();   // hand daemon_link to the views
//     DaemonTaskHooks hooks{
//         .post_to_ui = [](std::function<void()> f) { /* queue f on the UI thread, in order */ },
//         .set_status = [=](DaemonStatus s) { daemon_status.set(std::move(s)); },   // runs on the UI thread
//         .set_lesson = [=](JsonValue v) { lesson_json.set(std::move(v)); },         // runs on the UI thread
//     };
//     start_daemon_task(std::move(requests), settings.get(), std::move(hooks));
//
// The task runs on its own thread: interpreter discovery (with its probe
// runs) and the process start never hold the UI thread, and daemon_status
// stays Starting, as Root created it, until the handshake has ended. Every
// status change and lesson reaches the UI thread through post_to_ui in the
// order it happened; a lesson reply posts set_lesson before set_status(Done).
// Requests sent after a failed start are dropped. The task ends when every
// DaemonLink copy has been dropped and the queue is empty, or after a
// failed start.
//
// Without a UI (tests, tools) leave post_to_ui empty: the hooks are then
// called on the task's thread.

#include <functional>
#include <thread>

#include "ipc/daemon_client.h"
#include "ipc/daemon_link.h"
#include "ipc/daemon_status.h"
#include "schema/json_value.h"
#include "settings/discovery.h"
#include "settings/endpoint_settings.h"

namespace tessaloom {

// Appended to every start failure: the command that tells what is missing.
inline constexpr std::string_view kDaemonSetupHint = "\n  Run: bash scripts/check-python.sh";

// Any hook may be left out; the default initializers let a caller name only
// the ones it uses.
struct DaemonTaskHooks {
    std::function<void(std::function<void()>)> post_to_ui{};
    std::function<void(DaemonStatus)> set_status{};
    std::function<void(JsonValue)> set_lesson{};
    // Called once, after set_status(Failed), when the daemon could not be
    // started: the task then ends and every later request is dropped.
    std::function<void(std::string)> set_start_failure{};
};

// "Failed to start daemon: {error}\n  python tried: {python}" and the setup hint.
std::string daemon_start_failure_text(std::string_view error, std::string_view python);

// Runs the whole task on the calling thread until it ends. `settings` is the
// copy taken at start; later edits do not reach the start of the link.
void daemon_task(DaemonLinkReceiver requests, Settings settings, DaemonTaskHooks hooks);
void daemon_task(DaemonLinkReceiver requests, Settings settings, DaemonTaskHooks hooks, const DiscoveryContext& ctx);

// daemon_task on a new detached thread.
void start_daemon_task(DaemonLinkReceiver requests, Settings settings, DaemonTaskHooks hooks);

}  // namespace tessaloom
