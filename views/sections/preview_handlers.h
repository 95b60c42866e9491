#pragma once
// The preview player's handlers. Each changes the current session inside
// one write of its signal, so the player draws once afterwards; engine
// refusals change nothing and print one line on standard error, the only
// trace they leave. Without a current session they do nothing.
#include <optional>
#include <string>

#include "schema/json_value.h"
#include "session/lesson_session.h"
#include "views/view.h"

namespace tessaloom::views {

using SessionSignal = Signal<std::optional<LessonSession>>;

// A fresh session on the document, none when it is absent or does not read
// as a lesson; the save status of the previous lesson goes.
void rebuild_session(const std::optional<JsonValue>& lesson_json, const SessionSignal& session,
                     const Signal<std::optional<std::string>>& save_message);
// A graded answer from the shown block, stamped with the current time.
void answer_block(const SessionSignal& session, bool right);
// The rule overlay was dismissed: acknowledge, then rotate in any case.
void acknowledge_and_rotate(const SessionSignal& session);
// "Biến thể tiếp theo →".
void rotate_variant(const SessionSignal& session);
// "Tiếp tục →": the next step, answering; mastery carries over.
void continue_step(const SessionSignal& session);

}  // namespace tessaloom::views
