/*
 * Runs the generation link: finds the interpreter, connects a DaemonClient, then serves queued
 * requests one at a time until the channel closes. Each hook call is wrapped and passed to
 * post_to_ui, or run in place when that is empty, so statuses and lessons keep their order.
 */
#include "ipc/daemon_task.h"

#include <memory>

namespace tessaloom {

std::string daemon_start_failure_text(std::string_view error, std::string_view python) {
    std::string text = "Failed to start daemon: ";
    text += error;
    text += "\n  python tried: ";
    text += python;
    text += kDaemonSetupHint;
    return text;
}

void daemon_task(DaemonLinkReceiver requests, Settings settings, DaemonTaskHooks hooks, const DiscoveryContext& ctx) {
    // The hooks sit in a shared_ptr so posted closures keep them alive after the task returns.
    auto hooks_ptr = std::make_shared<DaemonTaskHooks>(std::move(hooks));
    auto post = [hooks_ptr](std::function<void()> f) {
        if (hooks_ptr->post_to_ui) hooks_ptr->post_to_ui(std::move(f));
        else f();
    };
    auto set_status = [hooks_ptr, post](DaemonStatus s) {
        post([hooks_ptr, s = std::move(s)]() mutable {
            if (hooks_ptr->set_status) hooks_ptr->set_status(std::move(s));
        });
    };
    auto set_lesson = [hooks_ptr, post](JsonValue v) {
        post([hooks_ptr, v = std::move(v)]() mutable {
            if (hooks_ptr->set_lesson) hooks_ptr->set_lesson(std::move(v));
        });
    };

    std::string python = resolve_python(settings, ctx);
    auto client = DaemonClient::connect(python, ctx);
    if (!client) {
        std::string failure = daemon_start_failure_text(client.error(), python);
        set_status(DaemonStatus::Failed{failure});
        // Posted after the Failed status, so the UI receives them in that order.
        post([hooks_ptr, failure = std::move(failure)]() mutable {
            if (hooks_ptr->set_start_failure) hooks_ptr->set_start_failure(std::move(failure));
        });
        return;  // dropping `requests` makes later sends no-ops
    }
    set_status(DaemonStatus::Connected{});
    // The sink uses the same posting wrappers, so replies also reach the UI through post_to_ui.
    ReplySink sink{set_status, set_lesson};
    while (auto request = requests.receive()) client->serve(*request, sink);
}

void daemon_task(DaemonLinkReceiver requests, Settings settings, DaemonTaskHooks hooks) {
    daemon_task(std::move(requests), std::move(settings), std::move(hooks), process_discovery_context());
}

void start_daemon_task(DaemonLinkReceiver requests, Settings settings, DaemonTaskHooks hooks) {
    // The receiver, settings and hooks move into the thread, which owns them for its whole run.
    std::thread([requests = std::move(requests), settings = std::move(settings), hooks = std::move(hooks)]() mutable {
        daemon_task(std::move(requests), std::move(settings), std::move(hooks));
    }).detach();
}

}  // namespace tessaloom
