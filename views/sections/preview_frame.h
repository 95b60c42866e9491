#pragma once
// What the preview player shows of a session, worked out from the session
// alone so that each rule can be checked without a page.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "blocks/rule_hint.h"
#include "session/lesson_session.h"
#include "views/view.h"

namespace tessaloom::views {

// For a session whose lesson has at least one step.
struct PlayerFrame {
    std::size_t step_count = 0;   // n
    std::size_t shown_index = 0;  // c: the step index, clamped to the last step
    bool last_step = false;
    std::size_t progress_percent = 0;
    // From the concept of the step at the unclamped index, when there is one.
    std::optional<blocks::RuleHint> rule;
    // The current variant of that concept, or else the first block of step c.
    std::optional<Block> block;
    std::string step_title;
};

PlayerFrame player_frame(const LessonSession& session);

// The status word of step j's mastery dot: "mastered", "in-progress" or "".
std::string_view mastery_dot_status(const LessonSession& session, std::size_t j, std::size_t shown_index);

}  // namespace tessaloom::views
