#pragma once
// The top-level view: mode, overlays, keyboard shortcuts and the layout of
// the window.
#include <memory>
#include <optional>
#include <string>

#include "ipc/daemon_link.h"
#include "ipc/daemon_status.h"
#include "schema/json_value.h"
#include "session/learner_session.h"
#include "settings/endpoint_settings.h"
#include "ui/ui.h"
#include "views/command_palette.h"
#include "views/dialogs.h"
#include "views/mode.h"

namespace tessaloom::views {

// Handles to the state Root owns, passed on unchanged to the author page,
// plus the platform's dialogs.
struct AppProps {
    ui::Signal<Settings> settings;
    ui::Signal<std::string> settings_message;
    DaemonLink daemon_link;
    ui::Signal<std::optional<JsonValue>> lesson_json;
    ui::Signal<DaemonStatus> daemon_status;
    std::shared_ptr<const Dialogs> dialogs;
    // The learner record App starts with; absent, a new one for a fresh
    // lesson id. Tests set it to reach states only a learner view would make.
    std::optional<LearnerSession> learner_session = std::nullopt;
    // The failure that ended the daemon task, once it has ended (the daemon
    // could not be started); absent while the task can take requests.
    ui::Signal<std::optional<std::string>> daemon_failure{std::nullopt};
    bool operator==(const AppProps&) const = default;
};

ui::Node App(const AppProps& props);

// What a key press asks of App. Escape's meaning depends on the overlays, so
// it is reported as such; letters only with Control held and Alt not held.
enum class KeyAction { None, Escape, SwitchToAuthor, SwitchToLearner, TogglePalette, OpenLibrary, Save };
KeyAction key_action(std::string_view key, bool ctrl, bool alt);

// ~/.tessaloom/lessons, or ./.tessaloom/lessons without a known home folder.
std::filesystem::path lessons_folder();

}  // namespace tessaloom::views
