#pragma once
// The preview player's handlers. Each changes the current session inside
// one write of its signal, so the player draws once afterwards; engine
// refusals change nothing and print one line on standard error, the only
// trace they leave. Without a current session they do nothing.
#include <cstdint>
#include <optional>
#include <string>

#include "schema/json_value.h"
#include "session/lesson_session.h"
#include "views/view.h"

namespace tessaloom::views {

using SessionSignal = Signal<std::optional<LessonSession>>;

// A concept question the learner has answered. The engine has already
// chosen the question that follows, so the player keeps this one, locked and
// with the answer given, until the learner moves on.
struct AnsweredQuestion {
    Block block;
    bool right = false;
    friend bool operator==(const AnsweredQuestion&, const AnsweredQuestion&) = default;
};

// The question the player shows.
struct ShownQuestion {
    // Counts the questions presented; the block is keyed by it, so every
    // question presented (the next step, the next variant, the same block
    // again) mounts afresh and starts unanswered.
    std::uint64_t number = 0;
    // Set from an answer the engine takes on a concept step until the
    // learner moves on: the block shown is this one, not the engine's next.
    std::optional<AnsweredQuestion> answered;
    friend bool operator==(const ShownQuestion&, const ShownQuestion&) = default;
};
using ShownSignal = Signal<ShownQuestion>;

// A fresh session on the document, none when it is absent or does not read
// as a lesson; the save status of the previous lesson goes.
void rebuild_session(const std::optional<JsonValue>& lesson_json, const SessionSignal& session,
                     const Signal<std::optional<std::string>>& save_message, const ShownSignal& shown);
// A graded answer from the shown block, stamped with the current time. On a
// concept step an answer the engine takes keeps the question answered on
// the page (see AnsweredQuestion); while it is kept, answers the engine
// would take are ignored.
void answer_block(const SessionSignal& session, const ShownSignal& shown, bool right);
// The rule overlay was dismissed: acknowledge, then rotate in any case. The
// next variant is presented once the engine takes answers again; when no
// variant is left, the question answered stays.
void acknowledge_and_rotate(const SessionSignal& session, const ShownSignal& shown);
// "Biến thể tiếp theo →", presented as above.
void rotate_variant(const SessionSignal& session, const ShownSignal& shown);
// "Tiếp tục →": the next step, answering; mastery carries over.
void continue_step(const SessionSignal& session, const ShownSignal& shown);

}  // namespace tessaloom::views
