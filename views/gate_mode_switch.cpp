/*
 * Counts first attempts to decide mode switches. Leaving the learner mode is blocked while the
 * cursor is past the first attempts. Dropping the unfinished answer pulls the cursor back and
 * removes retries, which makes the next Learner-to-Author check pass.
 */
#include "views/gate_mode_switch.h"

#include <algorithm>

namespace tessaloom::views {

std::uint64_t first_attempt_count(const LearnerSession& learner) {
    return static_cast<std::uint64_t>(
        std::ranges::count_if(learner.attempts, [](const BlockAttempt& a) { return a.is_first_attempt; }));
}

void drop_unfinished_answer(LearnerSession& learner) {
    learner.cursor = first_attempt_count(learner);
    std::erase_if(learner.attempts, [](const BlockAttempt& a) { return !a.is_first_attempt; });
}

ModeSwitchDecision gate_mode_switch(Mode current, Mode target, const LessonFile& file, const LearnerSession& learner) {
    if (current == Mode::Learner && target == Mode::Author) {
        // Example: a cursor of 3 with 2 first attempts gives Blocked; a cursor of 2 gives Allowed.
        if (first_attempt_count(learner) < learner.cursor) return Blocked{};
        return Allowed{};
    }
    if (current == Mode::Author && target == Mode::Learner) {
        if (std::holds_alternative<GenerationGenerating>(file.generation_state)) return Denied{};
        if (const auto* errored = std::get_if<GenerationErrored>(&file.generation_state))
            return Denied{errored->reason};
        return Allowed{};
    }
    return Allowed{};
}

}  // namespace tessaloom::views
