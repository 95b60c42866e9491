#pragma once
// The page of the author mode: the two style sheets, the title bar and the
// four collapsible cards. It owns the open flag of each card and the
// page-level signals through which the scope card's choices reach the live
// card; everything else it hands down from Root.
#include <memory>
#include <optional>
#include <string>

#include "ipc/daemon_link.h"
#include "ipc/daemon_status.h"
#include "schema/json_value.h"
#include "settings/endpoint_settings.h"
#include "views/dialogs.h"
#include "views/sections/preview.h"
#include "views/sections/scope.h"
#include "views/view.h"

namespace tessaloom::views {

struct SpaRootProps {
    Signal<Settings> settings;
    Signal<std::string> settings_message;
    DaemonLink daemon_link;
    Signal<std::optional<JsonValue>> lesson_json;
    Signal<DaemonStatus> daemon_status;
    // The platform's dialogs, for the live card's folder picker.
    std::shared_ptr<const Dialogs> dialogs;
    // Where the player offers its save action to Ctrl+S and the palette.
    std::shared_ptr<SaveCommandSlot> save_command = nullptr;
    // The failure that ended the daemon task, once it has ended.
    Signal<std::optional<std::string>> daemon_failure{std::nullopt};
    bool operator==(const SpaRootProps&) const = default;
};

// The kinds enabled when the page is created.
extern const BlockTypeSet DEFAULT_BLOCK_TYPES;

Node SpaRoot(const SpaRootProps& props);

}  // namespace tessaloom::views
