#pragma once
// The rule every mode change asks first.
#include <optional>
#include <string>
#include <variant>

#include "session/learner_session.h"
#include "session/lesson_file.h"
#include "views/mode.h"

namespace tessaloom::views {

struct Denied {
    std::optional<std::string> reason;
    friend bool operator==(const Denied&, const Denied&) = default;
};
struct Blocked {
    friend bool operator==(const Blocked&, const Blocked&) = default;
};
struct Allowed {
    friend bool operator==(const Allowed&, const Allowed&) = default;
};
using ModeSwitchDecision = std::variant<Denied, Blocked, Allowed>;

// Leaving the learner mode is Blocked while fewer first attempts than the
// cursor exist (an answer in progress); entering it is Denied while the
// lesson is generating or its generation failed. Pure.
ModeSwitchDecision gate_mode_switch(Mode current, Mode target, const LessonFile& file, const LearnerSession& learner);

// The number of attempts whose is_first_attempt is true.
std::uint64_t first_attempt_count(const LearnerSession& learner);

// Drops the answer in progress: the cursor goes back to the number of first
// attempts and every retry is removed; first attempts keep their order.
void drop_unfinished_answer(LearnerSession& learner);

}  // namespace tessaloom::views
