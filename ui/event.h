#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace tessaloom::ui {

// Document node ids. 0 is the mount container the page provides; every
// other id is handed out once by the runtime and never reused, so a late
// event for a removed node cannot reach a newer one.
using NodeId = std::uint64_t;
inline constexpr NodeId kRootId = 0;

// One event as the page reports it. `id` is the node whose listener fired
// (the page does the bubbling and sends one message per listener reached);
// `target` is the node the event started on. `value` and `checked` are the
// target's current properties when it has them (input, textarea, select).
// `detail` is a mouse event's click count: 1 or more for a click of the
// pointer (or a tap), 0 for a click the page makes itself (a radio checked
// by the arrow keys or by Space, a label passing its click on to its
// control, a script).
//
// Wire form (JSON text, one object per message, unknown keys ignored):
//   {"id":12,"target":14,"type":"input","value":"abc","checked":false,
//    "key":"k","detail":1,"ctrl":true,"shift":false,"alt":false,"meta":false}
// Only "id" and "type" are required. Event types used by the views:
//   "click" "input" "change" "keydown" "dragstart" "dragover" "drop"
//   "dragend" "mouseenter"
struct PageEvent {
    NodeId id = 0;
    NodeId target = 0;
    std::string type;
    std::optional<std::string> value{};
    std::optional<bool> checked{};
    std::string key{};  // the standard key value: "Escape", "Enter", "k", ...
    std::uint64_t detail = 0;
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    bool meta = false;
};

// What a handler receives.
using Event = PageEvent;

// Reads one page message; an error names what was wrong with it.
[[nodiscard]] std::expected<PageEvent, std::string> parse_page_event(std::string_view json);
// The wire form of an event (tests and the fuzz target use it).
std::string page_event_to_json(const PageEvent& e);

}  // namespace tessaloom::ui
