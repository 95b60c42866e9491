#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "schema/lesson.h"

namespace tessaloom {

// Where the current answer cycle stands. Complete is only ever read from a
// stored record: no operation sets it, and in it every operation is refused.
enum class Phase : std::uint8_t { Answering, AwaitingRuleAck, Rotating, Complete };

std::string_view phase_name(Phase phase);

// One answer to one question variant.
struct RotationAttempt {
    std::string rotation_id;
    bool correct = false;
    std::uint64_t timestamp_ms = 0;  // always 0: the answer time goes to Mastery::last_reviewed_ms

    friend bool operator==(const RotationAttempt&, const RotationAttempt&) = default;
};

// The learner's progress on one concept.
struct Mastery {
    std::string concept_id;
    std::vector<RotationAttempt> attempts;    // oldest first
    std::vector<std::string> rotations_used;  // in order of first use, no repeats
    bool rule_revealed = false;
    bool mastered = false;
    std::uint64_t time_spent_ms = 0;
    std::uint8_t srs_box = 1;  // Leitner box; 1 to 5 unless read so from a file
    std::uint64_t last_reviewed_ms = 0;

    friend bool operator==(const Mastery&, const Mastery&) = default;
};

// The mastery records keyed by concept id. Ordered, so that the same session
// always saves to the same bytes.
using MasteryMap = std::map<std::string, Mastery, std::less<>>;

// One run through one lesson.
struct LessonSession {
    Lesson lesson;
    std::uint64_t current_step_idx = 0;  // the player advances it; no operation does
    Phase phase = Phase::Answering;
    MasteryMap mastery;

    friend bool operator==(const LessonSession&, const LessonSession&) = default;
};

enum class SubmitOutcome : std::uint8_t { ShowRule, OfferRotation, MoveOn, Mastered };

std::string_view outcome_name(SubmitOutcome outcome);

// The operation is not allowed in the current phase. `attempted` is
// "submit_answer", "acknowledge_rule" or "rotate".
struct IllegalTransition {
    Phase from = Phase::Answering;
    std::string attempted;
    friend bool operator==(const IllegalTransition&, const IllegalTransition&) = default;
};
// rotate found no current concept.
struct NoCurrentConcept {
    friend bool operator==(const NoCurrentConcept&, const NoCurrentConcept&) = default;
};
// rotate found no rotation left to ask.
struct PoolExhausted {
    friend bool operator==(const PoolExhausted&, const PoolExhausted&) = default;
};

using SessionError = std::variant<IllegalTransition, NoCurrentConcept, PoolExhausted>;

// The one-line forms used in diagnostics, e.g.
// IllegalTransition { from: AwaitingRuleAck, attempted: "submit_answer" }.
std::string debug_string(const SessionError& error);
std::string debug_string(Phase phase);
std::string debug_string(SubmitOutcome outcome);

// A fresh run: step 0, Answering, no mastery records.
LessonSession new_lesson_session(Lesson lesson);

// The step at current_step_idx and its concept; null past the last step or
// for a step without a concept.
const Step* current_step(const LessonSession& session);
const Concept* current_concept(const LessonSession& session);

// Records one graded answer to the current concept.
[[nodiscard]] std::expected<SubmitOutcome, SessionError> submit_answer(LessonSession& session, bool correct);
// submit_answer, then stamps the concept's last_reviewed_ms with `now_ms`.
[[nodiscard]] std::expected<SubmitOutcome, SessionError> submit_answer_at(LessonSession& session, bool correct,
                                                                          std::uint64_t now_ms);
// The learner has seen the rule: AwaitingRuleAck to Rotating.
[[nodiscard]] std::expected<void, SessionError> acknowledge_rule(LessonSession& session);
// Back to Answering while a rotation not yet asked remains.
[[nodiscard]] std::expected<void, SessionError> rotate(LessonSession& session);

// The question variant to show now, or null when there is none.
const Rotation* current_rotation(const LessonSession& session);

// The variant of a concept's pool to ask, chosen by the learner's streak of
// correct answers: beginner after none, intermediate after one, advanced
// after two or more; null when every rotation was used. `mastery` may be null.
const Rotation* pick_rotation(const Concept& concept_, const Mastery* mastery);

// The pool's rotations whose id is not in `used`, in pool order.
std::vector<const Rotation*> collect_unused_rotations(const std::vector<Rotation>& pool,
                                                      const std::vector<std::string>& used);

// Finds or creates the concept's record and sets its last_reviewed_ms.
void touch_mastery(LessonSession& session, std::string_view concept_id, std::uint64_t now_ms);

// The Leitner box after one recorded answer.
std::uint8_t next_srs_box(std::uint8_t box, bool correct);

// The number of consecutive correct answers at the end of `attempts`.
std::size_t correct_streak(const std::vector<RotationAttempt>& attempts);

}  // namespace tessaloom
