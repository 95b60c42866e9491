/*
 * Runs the answer cycle for each concept of a lesson. submit_answer grades the current concept's
 * question variant, records the result in that concept's Mastery record, and moves the phase to
 * Answering, AwaitingRuleAck or Rotating. acknowledge_rule and rotate then bring the phase back to
 * Answering. submit_answer, acknowledge_rule and rotate each check the phase before doing anything
 * and refuse with IllegalTransition when it does not fit. The variant to ask is never stored:
 * pick_rotation recomputes it from the streak of correct answers and the rotations already used.
 * Mastery records are created only when a concept is first answered or touched.
 */
#include "session/lesson_session.h"

#include <algorithm>

namespace tessaloom {

std::string_view phase_name(Phase phase) {
    switch (phase) {
    case Phase::Answering:
        return "Answering";
    case Phase::AwaitingRuleAck:
        return "AwaitingRuleAck";
    case Phase::Rotating:
        return "Rotating";
    case Phase::Complete:
        return "Complete";
    }
    // Reached only for a value outside the four enumerators, such as one produced by a cast.
    return "Answering";
}

std::string_view outcome_name(SubmitOutcome outcome) {
    switch (outcome) {
    case SubmitOutcome::ShowRule:
        return "ShowRule";
    case SubmitOutcome::OfferRotation:
        return "OfferRotation";
    case SubmitOutcome::MoveOn:
        return "MoveOn";
    case SubmitOutcome::Mastered:
        return "Mastered";
    }
    // Reached only for a value outside the four enumerators.
    return "MoveOn";
}

std::string debug_string(Phase phase) { return std::string(phase_name(phase)); }
std::string debug_string(SubmitOutcome outcome) { return std::string(outcome_name(outcome)); }

std::string debug_string(const SessionError& error) {
    struct Visitor {
        std::string operator()(const IllegalTransition& e) const {
            // The operation name is one of three fixed words; quoted as written.
            return "IllegalTransition { from: " + std::string(phase_name(e.from)) + ", attempted: \"" + e.attempted +
                   "\" }";
        }
        std::string operator()(const NoCurrentConcept&) const { return "NoCurrentConcept"; }
        std::string operator()(const PoolExhausted&) const { return "PoolExhausted"; }
    };
    return std::visit(Visitor{}, error);
}

LessonSession new_lesson_session(Lesson lesson) {
    LessonSession s;
    s.lesson = std::move(lesson);
    return s;
}

const Step* current_step(const LessonSession& session) {
    const auto& steps = session.lesson.steps;
    // Any index at or past the end gives null, so a finished lesson has no current concept.
    if (session.current_step_idx >= steps.size()) return nullptr;
    return &steps[static_cast<std::size_t>(session.current_step_idx)];
}

const Concept* current_concept(const LessonSession& session) {
    const Step* step = current_step(session);
    // Points into session.lesson, so the pointer stays valid only while the lesson is not
    // modified.
    return step && step->concept_ ? &*step->concept_ : nullptr;
}

namespace {

// std::less<> lets the lookup take a string_view without building a string. A new record has its
// concept_id set to the key and keeps the default srs_box of 1. std::map nodes never move on
// insert, so the returned reference stays valid across later inserts.
Mastery& find_or_create(MasteryMap& map, std::string_view concept_id) {
    auto it = map.find(concept_id);
    if (it == map.end()) {
        Mastery m;
        m.concept_id = std::string(concept_id);
        it = map.emplace(std::string(concept_id), std::move(m)).first;
    }
    return it->second;
}

const Mastery* find_mastery(const LessonSession& session, std::string_view concept_id) {
    auto it = session.mastery.find(concept_id);
    return it == session.mastery.end() ? nullptr : &it->second;
}

bool contains(const std::vector<std::string>& list, std::string_view id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

std::unexpected<SessionError> illegal(Phase from, const char* attempted) {
    return std::unexpected(SessionError{IllegalTransition{from, attempted}});
}

}  // namespace

// A wrong answer always resets the box to 1, and box 0 jumps straight to 2. Any other box is
// capped at 4 and then raised by one: 1 gives 2, 4 gives 5, 5 stays 5, and a box of 9 read from a
// file gives 5.
std::uint8_t next_srs_box(std::uint8_t box, bool correct) {
    if (!correct) return 1;
    if (box == 0) return 2;
    return static_cast<std::uint8_t>(std::min<std::uint8_t>(box, 4) + 1);
}

std::size_t correct_streak(const std::vector<RotationAttempt>& attempts) {
    std::size_t streak = 0;
    // Counts from the newest attempt backwards and stops at the first wrong one. For example,
    // [right, wrong, right, right] gives 2, and an empty list gives 0.
    for (auto it = attempts.rbegin(); it != attempts.rend() && it->correct; ++it) ++streak;
    return streak;
}

std::vector<const Rotation*> collect_unused_rotations(const std::vector<Rotation>& pool,
                                                      const std::vector<std::string>& used) {
    // The pointers point into `pool` and stay valid only while `pool` is unchanged.
    std::vector<const Rotation*> out;
    for (const Rotation& r : pool)
        if (!contains(used, r.id)) out.push_back(&r);
    return out;
}

const Rotation* pick_rotation(const Concept& concept_, const Mastery* mastery) {
    // The empty used-list for a concept with no record; it is static so the reference passed below
    // outlives the call.
    static const std::vector<std::string> none;
    const std::size_t streak = mastery ? correct_streak(mastery->attempts) : 0;
    const auto target = streak == 0   ? DifficultyVariant::Beginner
                        : streak == 1 ? DifficultyVariant::Intermediate
                                      : DifficultyVariant::Advanced;
    const auto candidates = collect_unused_rotations(concept_.rotation_pool, mastery ? mastery->rotations_used : none);
    if (candidates.empty()) return nullptr;
    const Rotation* best = nullptr;
    for (const Rotation* r : candidates) {
        // For example, a streak of 1 targets Intermediate. Unused variants ordered above the
        // target are skipped, and the highest of the rest wins. If every unused variant lies above
        // the target, the first unused one in pool order is asked.
        if (r->difficulty_variant > target) continue;
        // Strictly higher only: the first in pool order wins among equals.
        if (!best || r->difficulty_variant > best->difficulty_variant) best = r;
    }
    return best ? best : candidates.front();
}

// Recomputed on every call, so after an answer is recorded it can return a different rotation.
const Rotation* current_rotation(const LessonSession& session) {
    const Concept* c = current_concept(session);
    if (!c) return nullptr;
    return pick_rotation(*c, find_mastery(session, c->id));
}

std::expected<SubmitOutcome, SessionError> submit_answer(LessonSession& session, bool correct) {
    if (session.phase != Phase::Answering) return illegal(session.phase, "submit_answer");
    const Concept* c = current_concept(session);
    // With no concept (past the last step, or a step without one), the mastery records and the
    // phase are left untouched.
    if (!c) return SubmitOutcome::MoveOn;

    Mastery& m = find_or_create(session.mastery, c->id);
    // The variant the player was showing: the choice before this answer.
    if (const Rotation* asked = pick_rotation(*c, &m)) {
        // The timestamp is always 0 here; the answer time is recorded by submit_answer_at through
        // touch_mastery.
        m.attempts.push_back(RotationAttempt{asked->id, correct, 0});
        if (!contains(m.rotations_used, asked->id)) m.rotations_used.push_back(asked->id);
        // When the pool has nothing to ask, no attempt or box change is recorded, but the correct
        // and wrong branches below still run.
        m.srs_box = next_srs_box(m.srs_box, correct);
    }

    if (correct) {
        // A single correct answer marks the concept mastered, whatever the earlier streak was.
        m.mastered = true;
        session.phase = Phase::Answering;
        return SubmitOutcome::Mastered;
    }
    // A comparison of counts: a pool that repeats an id is never "used up" here.
    if (m.rotations_used.size() >= c->rotation_pool.size()) {
        // A wrong answer after every rotation has been used clears `mastered`, even if an earlier
        // answer had set it.
        m.mastered = false;
        session.phase = Phase::Answering;
        return SubmitOutcome::MoveOn;
    }
    // Once the rule has been shown for this concept, later wrong answers skip AwaitingRuleAck and
    // go straight to Rotating.
    if (m.rule_revealed) {
        session.phase = Phase::Rotating;
        return SubmitOutcome::OfferRotation;
    }
    session.phase = Phase::AwaitingRuleAck;
    return SubmitOutcome::ShowRule;
}

std::expected<SubmitOutcome, SessionError> submit_answer_at(LessonSession& session, bool correct,
                                                            std::uint64_t now_ms) {
    const Concept* c = current_concept(session);
    // The id is copied before submit_answer runs, which creates the record that touch_mastery then
    // finds.
    std::string concept_id = c ? c->id : std::string();
    auto outcome = submit_answer(session, correct);
    // Only a successful submit that had a concept stamps the time; a refused submit leaves
    // last_reviewed_ms unchanged.
    if (outcome && c) touch_mastery(session, concept_id, now_ms);
    return outcome;
}

// Checks no phase, and creates the record if it is absent.
void touch_mastery(LessonSession& session, std::string_view concept_id, std::uint64_t now_ms) {
    find_or_create(session.mastery, concept_id).last_reviewed_ms = now_ms;
}

std::expected<void, SessionError> acknowledge_rule(LessonSession& session) {
    if (session.phase != Phase::AwaitingRuleAck) return illegal(session.phase, "acknowledge_rule");
    // With no current concept, nothing is recorded, but the phase still moves to Rotating.
    if (const Concept* c = current_concept(session)) find_or_create(session.mastery, c->id).rule_revealed = true;
    session.phase = Phase::Rotating;
    return {};
}

std::expected<void, SessionError> rotate(LessonSession& session) {
    if (session.phase != Phase::Rotating) return illegal(session.phase, "rotate");
    const Concept* c = current_concept(session);
    if (!c) return std::unexpected(SessionError{NoCurrentConcept{}});
    if (c->rotation_pool.empty()) return std::unexpected(SessionError{PoolExhausted{}});
    const Mastery* m = find_mastery(session, c->id);
    // With no record or nothing used yet, every rotation is still available.
    if (!m || m->rotations_used.empty()) {
        session.phase = Phase::Answering;
        return {};
    }
    // A test of membership: a pool that repeats an id is used up here.
    for (const Rotation& r : c->rotation_pool) {
        if (!contains(m->rotations_used, r.id)) {
            session.phase = Phase::Answering;
            return {};
        }
    }
    // On PoolExhausted the phase stays Rotating.
    return std::unexpected(SessionError{PoolExhausted{}});
}

}  // namespace tessaloom
