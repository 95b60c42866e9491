#include "main/root.h"

#include <memory>

#include "ipc/daemon_task.h"
#include "settings/endpoint_settings.h"
#include "views/app.h"

namespace tessaloom {

using namespace ui;

Node Root(const RootProps& p) {
    // Created on the first render, in this order, for the life of the program.
    auto settings = use_signal_with([] { return load_settings(); });
    auto lesson_json = use_signal(std::optional<JsonValue>());
    auto daemon_status = use_signal(DaemonStatus{DaemonStatus::Starting{}});
    auto settings_message = use_signal(std::string());
    // Set when the daemon could not be started: the task has then ended, and
    // requests sent after that would go nowhere.
    auto daemon_failure = use_signal(std::optional<std::string>());

    // The channel and its task, once; the task's reports reach the signals on
    // the UI thread, in the order they happened.
    auto link = use_runtime().link();
    const DaemonLink& daemon_link = use_hook<DaemonLink>([&] {
        auto [sender, receiver] = make_daemon_link();
        DaemonTaskHooks hooks{
            .post_to_ui = [link](std::function<void()> job) { link->post(std::move(job)); },
            .set_status = [daemon_status](DaemonStatus s) { daemon_status.set(std::move(s)); },
            .set_lesson =
                [lesson_json](JsonValue v) {
                    lesson_json.with_mut([&](std::optional<JsonValue>& slot) { slot.emplace(std::move(v)); });
                },
            .set_start_failure = [daemon_failure](std::string failure) { daemon_failure.set(std::move(failure)); },
        };
        // Starting the interpreter competes with the window's first page for the
        // machine, so it waits for that page; requests sent meanwhile queue.
        auto start = [receiver = std::make_shared<DaemonLinkReceiver>(std::move(receiver)),
                      settings,
                      hooks = std::move(hooks)]() mutable {
            start_daemon_task(std::move(*receiver), settings.peek(), std::move(hooks));
        };
        if (p.defer_startup) (*p.defer_startup)(std::move(start));
        else start();
        return sender;
    });

    views::AppProps props{settings, settings_message, daemon_link, lesson_json, daemon_status, p.dialogs};
    props.daemon_failure = daemon_failure;
    return component(views::App, std::move(props));
}

}  // namespace tessaloom
