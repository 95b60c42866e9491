#pragma once
// The preview player, the body of the page's fourth card: it plays the
// current lesson document one question at a time through a fresh mastery
// session, and offers the save action.
#include <functional>
#include <memory>
#include <optional>

#include "blocks/block_dispatch.h"
#include "schema/json_value.h"
#include "views/dialogs.h"
#include "views/view.h"

namespace tessaloom::views {

// How Ctrl+S and the palette's save command reach the player: while its save
// button is on the page the player puts the button's action in `run`, and
// empties it when the button goes or the player is closed. Elsewhere `run`
// is empty and the shortcut does nothing.
struct SaveCommandSlot {
    std::function<void()> run;
};

struct PreviewSectionProps {
    Signal<std::optional<JsonValue>> lesson_json;   // read only
    std::shared_ptr<const Dialogs> dialogs;         // the save dialog
    std::shared_ptr<SaveCommandSlot> save_command;  // may be null
    // What draws the shown block. Tests put a probe here to see what the
    // player hands on and to answer through its callback.
    Node (*block_view)(const blocks::BlockDispatchProps&) = blocks::BlockDispatch;
    bool operator==(const PreviewSectionProps&) const = default;
};

Node PreviewSection(const PreviewSectionProps& props);

}  // namespace tessaloom::views
