// Every built-in lesson played through the concept-mastery engine, step by
// step, the way the preview player drives it.
#include <gtest/gtest.h>

#include <string>

#include "schema/schema.h"
#include "session/lesson_session.h"
#include "templates/templates.h"

namespace tessaloom {
namespace {

// A fixed clock reading in milliseconds, passed as the answer time so that recorded review times
// can be checked exactly.
constexpr std::uint64_t T0 = 1'700'000'000'000;

// Records a failure when the template does not read and then returns a default Lesson, so a bad
// template fails its test without stopping the loop.
Lesson read_template(const LessonTemplate& t) {
    auto lesson = read_lesson(parse_template(t));
    EXPECT_TRUE(lesson.has_value()) << t.id << ": " << lesson.error().text();
    return lesson.value_or(Lesson{});
}

// The player's continue button.
void continue_to(LessonSession& s, std::size_t step) {
    // Sets the step and the phase directly, whatever the phase was, so a test can start at any
    // step without answering the steps before it.
    s.current_step_idx = step;
    s.phase = Phase::Answering;
}

// A wrong answer followed by what the player offers next: the rule overlay
// the first time, the next-variant bar afterwards.
void answer_wrong_and_move_on(LessonSession& s, const std::string& where) {
    // The boolean says whether the answer was right.
    auto outcome = submit_answer_at(s, false, T0);
    ASSERT_TRUE(outcome.has_value()) << where;
    // ShowRule has to be acknowledged before the session reaches Rotating; OfferRotation goes to
    // Rotating straight away.
    if (*outcome == SubmitOutcome::ShowRule) {
        ASSERT_EQ(s.phase, Phase::AwaitingRuleAck) << where;
        ASSERT_TRUE(acknowledge_rule(s).has_value()) << where;
    } else {
        ASSERT_EQ(*outcome, SubmitOutcome::OfferRotation) << where;
    }
    ASSERT_EQ(s.phase, Phase::Rotating) << where;
    // rotate moves to the next variant in the pool and must leave the session in Answering.
    ASSERT_TRUE(rotate(s).has_value()) << where;
    ASSERT_EQ(s.phase, Phase::Answering) << where;
}

// For each step and each variant j, j wrong answers bring variant j up, then one right answer must
// master the concept. For example, j = 2 means the rule is shown once and one rotation is offered,
// giving three attempts in all.
TEST(BuiltinLessons, AnsweringAnyVariantRightMastersTheConcept) {
    for (const auto& t : BUILTIN_TEMPLATES) {
        const Lesson lesson = read_template(t);
        for (std::size_t i = 0; i < lesson.steps.size(); ++i) {
            const Concept& c = *lesson.steps[i].concept_;
            for (std::size_t j = 0; j < c.rotation_pool.size(); ++j) {
                const std::string where =
                    std::string(t.id) + " step " + std::to_string(i + 1) + " variant " + std::to_string(j + 1);
                LessonSession s = new_lesson_session(lesson);
                continue_to(s, i);
                for (std::size_t k = 0; k < j; ++k) answer_wrong_and_move_on(s, where);
                // Compares addresses, so current_rotation must point into the session's own copy
                // of the lesson, not into the test's.
                ASSERT_EQ(current_rotation(s), &s.lesson.steps[i].concept_->rotation_pool[j]) << where;

                // T0 + j gives each variant a distinct answer time, so last_reviewed_ms shows that
                // the right answer's time was the one recorded.
                auto outcome = submit_answer_at(s, true, T0 + j);
                ASSERT_TRUE(outcome.has_value()) << where;
                EXPECT_EQ(*outcome, SubmitOutcome::Mastered) << where;
                EXPECT_EQ(s.phase, Phase::Answering) << where;
                const Mastery& m = s.mastery.at(c.id);
                EXPECT_TRUE(m.mastered) << where;
                // The rule is revealed only by a wrong answer, so only when j > 0.
                EXPECT_EQ(m.rule_revealed, j > 0) << where;
                EXPECT_EQ(m.last_reviewed_ms, T0 + j) << where;
                // j wrong attempts plus the right one.
                EXPECT_EQ(m.attempts.size(), j + 1) << where;
            }
        }
    }
}

// With a three-variant pool, three wrong answers walk the outcomes ShowRule, OfferRotation, then
// MoveOn.
TEST(BuiltinLessons, WrongAnswersShowTheRuleThenOfferNewVariantsUntilThePoolIsUsed) {
    for (const auto& t : BUILTIN_TEMPLATES) {
        const Lesson lesson = read_template(t);
        for (std::size_t i = 0; i < lesson.steps.size(); ++i) {
            const std::string where = std::string(t.id) + " step " + std::to_string(i + 1);
            const Concept& c = *lesson.steps[i].concept_;
            LessonSession s = new_lesson_session(lesson);
            continue_to(s, i);
            const auto& pool = s.lesson.steps[i].concept_->rotation_pool;

            ASSERT_EQ(current_rotation(s), &pool[0]) << where;
            EXPECT_EQ(submit_answer_at(s, false, T0), SubmitOutcome::ShowRule) << where;
            EXPECT_EQ(s.phase, Phase::AwaitingRuleAck) << where;
            EXPECT_FALSE(c.rule_explanation.rule_statement.empty()) << where;
            ASSERT_TRUE(acknowledge_rule(s).has_value()) << where;
            EXPECT_TRUE(s.mastery.at(c.id).rule_revealed) << where;
            ASSERT_TRUE(rotate(s).has_value()) << where;
            ASSERT_EQ(current_rotation(s), &pool[1]) << where;

            EXPECT_EQ(submit_answer_at(s, false, T0), SubmitOutcome::OfferRotation) << where;
            EXPECT_EQ(s.phase, Phase::Rotating) << where;
            ASSERT_TRUE(rotate(s).has_value()) << where;
            ASSERT_EQ(current_rotation(s), &pool[2]) << where;

            // The third wrong answer uses up the pool: nothing more to offer.
            EXPECT_EQ(submit_answer_at(s, false, T0), SubmitOutcome::MoveOn) << where;
            EXPECT_EQ(s.phase, Phase::Answering) << where;
            EXPECT_FALSE(s.mastery.at(c.id).mastered) << where;
            // All three variants are recorded as used, and with the pool spent the session has no
            // current variant.
            EXPECT_EQ(s.mastery.at(c.id).rotations_used.size(), 3u) << where;
            EXPECT_EQ(current_rotation(s), nullptr) << where;
        }
    }
}

// One session runs every step in order, so mastery entries build up across steps instead of
// starting fresh for each.
TEST(BuiltinLessons, PlayedToTheEnd) {
    for (const auto& t : BUILTIN_TEMPLATES) {
        const Lesson lesson = read_template(t);
        LessonSession s = new_lesson_session(lesson);
        for (std::size_t i = 0; i < lesson.steps.size(); ++i) {
            const std::string where = std::string(t.id) + " step " + std::to_string(i + 1);
            continue_to(s, i);
            // Odd steps take one wrong answer first.
            if (i % 2 == 1) answer_wrong_and_move_on(s, where);
            ASSERT_NE(current_rotation(s), nullptr) << where;
            EXPECT_EQ(submit_answer_at(s, true, T0), SubmitOutcome::Mastered) << where;
        }
        // One mastery entry per step, since concept ids do not repeat within a lesson.
        EXPECT_EQ(s.mastery.size(), lesson.steps.size()) << t.id;
        for (const auto& [id, m] : s.mastery) EXPECT_TRUE(m.mastered) << t.id << " " << id;
        // Past the last step there is no concept left to answer.
        continue_to(s, lesson.steps.size());
        EXPECT_EQ(current_rotation(s), nullptr) << t.id;
        // With no concept left, even a wrong answer gives MoveOn instead of ShowRule.
        EXPECT_EQ(submit_answer_at(s, false, T0), SubmitOutcome::MoveOn) << t.id;
    }
}

}  // namespace
}  // namespace tessaloom
