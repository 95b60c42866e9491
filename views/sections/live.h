#pragma once
// The live generation card: a built-in template picker, the generation form,
// the source-folder picker, the create button, the link's status line, a
// placeholder while the link is busy, and the event log.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ipc/daemon_link.h"
#include "ipc/daemon_status.h"
#include "schema/json_value.h"
#include "settings/endpoint_settings.h"
#include "views/dialogs.h"
#include "views/sections/scope.h"
#include "views/view.h"

namespace tessaloom::views {

inline constexpr std::string_view DEFAULT_INSTRUCTION_PROMPT =
    "Tạo bài học chuẩn Lumora: từng bước có dàn ý hướng dẫn, trực quan hóa khi có thể, kèm câu hỏi dự đoán "
    "trước khi hiển thị đáp án.";

struct LiveSectionProps {
    Signal<DaemonStatus> daemon_status;
    Signal<std::vector<std::string>> event_log;
    Signal<Settings> settings;
    Signal<BlockTypeSet> enabled_block_types;
    Signal<std::uint8_t> variants_per_concept;
    Signal<std::string> pedagogy_style;
    DaemonLink daemon_link;
    Signal<std::optional<JsonValue>> lesson_json;
    // The native folder picker.
    std::shared_ptr<const Dialogs> dialogs;
    // Once the daemon task has ended (its daemon could not be started): the
    // failure it reported. Absent while it can take requests.
    Signal<std::optional<std::string>> daemon_failure{std::nullopt};
    bool operator==(const LiveSectionProps&) const = default;
};

// Starting, or a request in flight.
bool link_busy(const DaemonStatus& status);

// The status line's text and colour; none for Connected, which shows an
// empty slot.
struct StatusLine {
    std::string text;
    std::string colour;
    bool operator==(const StatusLine&) const = default;
};
std::optional<StatusLine> status_line(const DaemonStatus& status);

// The status line's message for a create click with no daemon to take the
// request, given the failure that ended the link, and that a changed Python
// path takes effect at the next start.
std::string no_daemon_text(std::string_view failure);

Node LiveSection(const LiveSectionProps& props);

}  // namespace tessaloom::views
