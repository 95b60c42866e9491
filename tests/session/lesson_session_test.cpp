/*
 * Checks the lesson session engine by replaying scripted scenarios, unit-testing its helpers and
 * running random operation sequences. Each scenario applies Ops through apply, which runs an
 * engine call or edits the record directly. apply then renders the result, phase, shown rotation
 * and mastery summary into one line that must equal the expected string exactly. Any refused call
 * must leave the whole LessonSession equal to its copy from before the call, and the random test
 * also checks range invariants on every mastery record.
 */
#include <gtest/gtest.h>

#include <random>

#include "lesson_fixtures.h"
#include "session/session.h"

namespace tessaloom {
namespace {

using namespace tessaloom::testing;
using D = DifficultyVariant;

// One step of a scenario: an engine operation, or a change that the player
// (or a stored file) makes to the record directly.
struct Op {
    // arg is read only by some kinds: it is the time for RightAt and WrongAt, the phase number for
    // SetPhase, the step index for SetStep and the box value for SetBox.
    enum Kind { Wrong, Right, RightAt, WrongAt, Ack, Rotate, SetPhase, SetStep, SetBox } kind;
    std::uint64_t arg = 0;
};

// Renders each mastery record as "id: att=... used=... rule=... mastered=... box=... last=...; "
// in the map's iteration order. An empty map gives an empty string, which is why fresh sessions
// end in "| ".
std::string summary(const LessonSession& s) {
    std::string out;
    for (const auto& [id, m] : s.mastery) {
        out += id + ": att=";
        // Each attempt becomes its rotation id plus "+" or "-", followed by "t" only when it
        // carries a nonzero timestamp. So "a+b-" is a right answer on a and then a wrong one on b,
        // and no expected string has a "t".
        for (const auto& a : m.attempts) out += a.rotation_id + (a.correct ? "+" : "-") + (a.timestamp_ms ? "t" : "");
        out += " used=";
        for (const auto& u : m.rotations_used) out += u;
        out += " rule=" + std::to_string(m.rule_revealed) + " mastered=" + std::to_string(m.mastered) +
               " box=" + std::to_string(m.srs_box) + " last=" + std::to_string(m.last_reviewed_ms) + "; ";
    }
    return out;
}

// "<result> <phase> show=<rotation> | <mastery>"
std::string apply(LessonSession& s, const Op& op) {
    // Stays "-" for the direct edits, which call no engine function.
    std::string result = "-";
    auto outcome = [&](const std::expected<SubmitOutcome, SessionError>& r) {
        // Either the outcome or the error is rendered with debug_string, so refusals appear in
        // their full debug form.
        result = r ? debug_string(*r) : debug_string(r.error());
    };
    auto done = [&](const std::expected<void, SessionError>& r) { result = r ? "ok" : debug_string(r.error()); };
    switch (op.kind) {
    case Op::Wrong:
        outcome(submit_answer(s, false));
        break;
    case Op::Right:
        outcome(submit_answer(s, true));
        break;
    case Op::RightAt:
        outcome(submit_answer_at(s, true, op.arg));
        break;
    case Op::WrongAt:
        outcome(submit_answer_at(s, false, op.arg));
        break;
    case Op::Ack:
        done(acknowledge_rule(s));
        break;
    case Op::Rotate:
        done(rotate(s));
        break;
    case Op::SetPhase:
        // Writes the phase straight into the record, skipping the engine's transition checks, so
        // scenarios can start from states a stored file might hold.
        s.phase = static_cast<Phase>(op.arg);
        break;
    case Op::SetStep:
        // No bounds check: scenarios use this to put the index past the last step, up to the
        // largest uint64 value.
        s.current_step_idx = op.arg;
        break;
    case Op::SetBox:
        // Edits the first mastery record, so at least one must exist; the scenario that uses it
        // creates the record with an acknowledgement first.
        s.mastery.begin()->second.srs_box = static_cast<std::uint8_t>(op.arg);
        break;
    }
    // A null current rotation shows as "show=-".
    const Rotation* r = current_rotation(s);
    return result + " " + debug_string(s.phase) + " show=" + (r ? r->id : "-") + " | " + summary(s);
}

// name feeds SCOPED_TRACE, so a failure reports the scenario as well as the step number.
struct Scenario {
    const char* name;
    Lesson lesson;
    std::vector<std::pair<Op, std::string>> steps;
};

// Phases are stored as integers so SetPhase can carry them in Op::arg; apply casts them back.
constexpr auto kAnswering = static_cast<std::uint64_t>(Phase::Answering);
constexpr auto kAwaiting = static_cast<std::uint64_t>(Phase::AwaitingRuleAck);
constexpr auto kRotating = static_cast<std::uint64_t>(Phase::Rotating);
constexpr auto kComplete = static_cast<std::uint64_t>(Phase::Complete);

std::vector<Scenario> scenarios() {
    // Three rotations, one per difficulty, shared by several scenarios.
    const Concept three =
        concept_with("c1", {rotation("a", D::Beginner), rotation("b", D::Intermediate), rotation("c", D::Advanced)});
    // Each pair is an Op and the full line apply must return after it, so every expected string
    // also restates the mastery state left by earlier steps.
    return {
        {"wrong answers walk the rule cycle until the pool is used up",
         lesson_of({three}),
         {
             {{Op::Wrong}, "ShowRule AwaitingRuleAck show=b | c1: att=a- used=a rule=0 mastered=0 box=1 last=0; "},
             {{Op::Ack}, "ok Rotating show=b | c1: att=a- used=a rule=1 mastered=0 box=1 last=0; "},
             {{Op::Rotate}, "ok Answering show=b | c1: att=a- used=a rule=1 mastered=0 box=1 last=0; "},
             {{Op::Wrong}, "OfferRotation Rotating show=c | c1: att=a-b- used=ab rule=1 mastered=0 box=1 last=0; "},
             {{Op::Rotate}, "ok Answering show=c | c1: att=a-b- used=ab rule=1 mastered=0 box=1 last=0; "},
             {{Op::Wrong}, "MoveOn Answering show=- | c1: att=a-b-c- used=abc rule=1 mastered=0 box=1 last=0; "},
             // Pool used up: an answer records nothing and keeps the box.
             {{Op::Right}, "Mastered Answering show=- | c1: att=a-b-c- used=abc rule=1 mastered=1 box=1 last=0; "},
             {{Op::Wrong}, "MoveOn Answering show=- | c1: att=a-b-c- used=abc rule=1 mastered=0 box=1 last=0; "},
         }},
        {"third wrong answer moves on even before the rule was seen",
         lesson_of({three}),
         {
             {{Op::Wrong}, "ShowRule AwaitingRuleAck show=b | c1: att=a- used=a rule=0 mastered=0 box=1 last=0; "},
             {{Op::SetPhase, kAnswering}, "- Answering show=b | c1: att=a- used=a rule=0 mastered=0 box=1 last=0; "},
             {{Op::Wrong}, "ShowRule AwaitingRuleAck show=c | c1: att=a-b- used=ab rule=0 mastered=0 box=1 last=0; "},
             {{Op::SetPhase, kAnswering}, "- Answering show=c | c1: att=a-b- used=ab rule=0 mastered=0 box=1 last=0; "},
             {{Op::Wrong}, "MoveOn Answering show=- | c1: att=a-b-c- used=abc rule=0 mastered=0 box=1 last=0; "},
         }},
        // A wrong answer that does not use up the pool leaves `mastered` as it was.
        {"the streak of correct answers chooses the difficulty",
         lesson_of({concept_with("c1",
                                 {rotation("A", D::Beginner),
                                  rotation("B", D::Advanced),
                                  rotation("C", D::Intermediate),
                                  rotation("D", D::Intermediate)})}),
         {
             {{Op::SetStep, 0}, "- Answering show=A | "},
             {{Op::Right}, "Mastered Answering show=C | c1: att=A+ used=A rule=0 mastered=1 box=2 last=0; "},
             {{Op::Right}, "Mastered Answering show=B | c1: att=A+C+ used=AC rule=0 mastered=1 box=3 last=0; "},
             {{Op::Wrong},
              "ShowRule AwaitingRuleAck show=D | c1: att=A+C+B- used=ACB rule=0 mastered=1 box=1 last=0; "},
             {{Op::Ack}, "ok Rotating show=D | c1: att=A+C+B- used=ACB rule=1 mastered=1 box=1 last=0; "},
             {{Op::Rotate}, "ok Answering show=D | c1: att=A+C+B- used=ACB rule=1 mastered=1 box=1 last=0; "},
         }},
        {"streak 0 with only an advanced rotation left asks it anyway",
         lesson_of({concept_with("c1", {rotation("A", D::Beginner), rotation("B", D::Advanced)})}),
         {
             {{Op::Wrong}, "ShowRule AwaitingRuleAck show=B | c1: att=A- used=A rule=0 mastered=0 box=1 last=0; "},
         }},
        {"Leitner boxes climb to 5, stay there and drop to 1",
         lesson_of({concept_with("c1",
                                 {rotation("a", D::Beginner),
                                  rotation("b", D::Beginner),
                                  rotation("c", D::Beginner),
                                  rotation("d", D::Beginner),
                                  rotation("e", D::Beginner),
                                  rotation("f", D::Beginner),
                                  rotation("g", D::Beginner)})}),
         {
             {{Op::Right}, "Mastered Answering show=b | c1: att=a+ used=a rule=0 mastered=1 box=2 last=0; "},
             {{Op::Right}, "Mastered Answering show=c | c1: att=a+b+ used=ab rule=0 mastered=1 box=3 last=0; "},
             {{Op::Right}, "Mastered Answering show=d | c1: att=a+b+c+ used=abc rule=0 mastered=1 box=4 last=0; "},
             {{Op::Right}, "Mastered Answering show=e | c1: att=a+b+c+d+ used=abcd rule=0 mastered=1 box=5 last=0; "},
             {{Op::Right},
              "Mastered Answering show=f | c1: att=a+b+c+d+e+ used=abcde rule=0 mastered=1 box=5 last=0; "},
             {{Op::Wrong},
              "ShowRule AwaitingRuleAck show=g | c1: att=a+b+c+d+e+f- used=abcdef rule=0 mastered=1 box=1 last=0; "},
         }},
        {"stored boxes 0 and 9 go to 2 and 5",
         lesson_of({concept_with(
             "c1", {rotation("a", D::Beginner), rotation("b", D::Beginner), rotation("c", D::Beginner)})}),
         {
             {{Op::Ack}, "IllegalTransition { from: Answering, attempted: \"acknowledge_rule\" } Answering show=a | "},
             {{Op::SetPhase, kAwaiting}, "- AwaitingRuleAck show=a | "},
             {{Op::Ack}, "ok Rotating show=a | c1: att= used= rule=1 mastered=0 box=1 last=0; "},
             // No rotation used yet: rotate returns to Answering at once.
             {{Op::Rotate}, "ok Answering show=a | c1: att= used= rule=1 mastered=0 box=1 last=0; "},
             {{Op::SetBox, 0}, "- Answering show=a | c1: att= used= rule=1 mastered=0 box=0 last=0; "},
             {{Op::Right}, "Mastered Answering show=b | c1: att=a+ used=a rule=1 mastered=1 box=2 last=0; "},
             {{Op::SetBox, 9}, "- Answering show=b | c1: att=a+ used=a rule=1 mastered=1 box=9 last=0; "},
             {{Op::Right}, "Mastered Answering show=c | c1: att=a+b+ used=ab rule=1 mastered=1 box=5 last=0; "},
         }},
        {"an empty pool moves on at once and rotate finds it exhausted",
         lesson_of({concept_with("c1", {})}),
         {
             {{Op::Wrong}, "MoveOn Answering show=- | c1: att= used= rule=0 mastered=0 box=1 last=0; "},
             {{Op::SetPhase, kRotating}, "- Rotating show=- | c1: att= used= rule=0 mastered=0 box=1 last=0; "},
             {{Op::Rotate}, "PoolExhausted Rotating show=- | c1: att= used= rule=0 mastered=0 box=1 last=0; "},
         }},
        {"a repeated rotation id counts once for rotate, twice for submit",
         lesson_of({concept_with("c1", {rotation("a", D::Beginner), rotation("a", D::Beginner)})}),
         {
             {{Op::Wrong}, "ShowRule AwaitingRuleAck show=- | c1: att=a- used=a rule=0 mastered=0 box=1 last=0; "},
             {{Op::Ack}, "ok Rotating show=- | c1: att=a- used=a rule=1 mastered=0 box=1 last=0; "},
             {{Op::Rotate}, "PoolExhausted Rotating show=- | c1: att=a- used=a rule=1 mastered=0 box=1 last=0; "},
             {{Op::SetPhase, kAnswering}, "- Answering show=- | c1: att=a- used=a rule=1 mastered=0 box=1 last=0; "},
             {{Op::Wrong}, "OfferRotation Rotating show=- | c1: att=a- used=a rule=1 mastered=0 box=1 last=0; "},
             {{Op::Rotate}, "PoolExhausted Rotating show=- | c1: att=a- used=a rule=1 mastered=0 box=1 last=0; "},
         }},
        {"an index past the last step has no current concept",
         lesson_of({three}),
         {
             {{Op::SetStep, 1}, "- Answering show=- | "},
             {{Op::Wrong}, "MoveOn Answering show=- | "},
             {{Op::RightAt, 77}, "MoveOn Answering show=- | "},
             {{Op::SetPhase, kAwaiting}, "- AwaitingRuleAck show=- | "},
             {{Op::Ack}, "ok Rotating show=- | "},
             {{Op::Rotate}, "NoCurrentConcept Rotating show=- | "},
             {{Op::SetStep, ~std::uint64_t{0}}, "- Rotating show=- | "},
             {{Op::Rotate}, "NoCurrentConcept Rotating show=- | "},
         }},
        {"a step without a concept, then the player continues to one",
         lesson_of({std::nullopt, three}),
         {
             {{Op::WrongAt, 5}, "MoveOn Answering show=- | "},
             {{Op::SetStep, 1}, "- Answering show=a | "},
             {{Op::RightAt, 1234}, "Mastered Answering show=b | c1: att=a+ used=a rule=0 mastered=1 box=2 last=1234; "},
             {{Op::WrongAt, 1240},
              "ShowRule AwaitingRuleAck show=c | c1: att=a+b- used=ab rule=0 mastered=1 box=1 last=1240; "},
             // A refused call sets no time either.
             {{Op::RightAt, 9999},
              "IllegalTransition { from: AwaitingRuleAck, attempted: \"submit_answer\" } AwaitingRuleAck show=c | c1: att=a+b- used=ab rule=0 mastered=1 box=1 last=1240; "},
             {{Op::Rotate},
              "IllegalTransition { from: AwaitingRuleAck, attempted: \"rotate\" } AwaitingRuleAck show=c | c1: att=a+b- used=ab rule=0 mastered=1 box=1 last=1240; "},
             {{Op::Ack}, "ok Rotating show=c | c1: att=a+b- used=ab rule=1 mastered=1 box=1 last=1240; "},
             {{Op::Wrong},
              "IllegalTransition { from: Rotating, attempted: \"submit_answer\" } Rotating show=c | c1: att=a+b- used=ab rule=1 mastered=1 box=1 last=1240; "},
             {{Op::Ack},
              "IllegalTransition { from: Rotating, attempted: \"acknowledge_rule\" } Rotating show=c | c1: att=a+b- used=ab rule=1 mastered=1 box=1 last=1240; "},
         }},
        {"Complete admits no operation",
         lesson_of({three}),
         {
             {{Op::SetPhase, kComplete}, "- Complete show=a | "},
             {{Op::Right}, "IllegalTransition { from: Complete, attempted: \"submit_answer\" } Complete show=a | "},
             {{Op::Ack}, "IllegalTransition { from: Complete, attempted: \"acknowledge_rule\" } Complete show=a | "},
             {{Op::Rotate}, "IllegalTransition { from: Complete, attempted: \"rotate\" } Complete show=a | "},
         }},
        {"rotate without a mastery record returns to Answering",
         lesson_of({three}),
         {
             {{Op::SetPhase, kRotating}, "- Rotating show=a | "},
             {{Op::Rotate}, "ok Answering show=a | "},
             {{Op::Rotate}, "IllegalTransition { from: Answering, attempted: \"rotate\" } Answering show=a | "},
         }},
    };
}

// Runs every scenario on a fresh session, first checking the start state: step 0, Answering and no
// mastery records.
TEST(LessonSession, ScenariosStepByStep) {
    for (auto& sc : scenarios()) {
        SCOPED_TRACE(sc.name);
        LessonSession s = new_lesson_session(sc.lesson);
        EXPECT_EQ(s.current_step_idx, 0u);
        EXPECT_EQ(s.phase, Phase::Answering);
        EXPECT_TRUE(s.mastery.empty());
        int n = 0;
        for (const auto& [op, expected] : sc.steps) {
            ++n;
            // Copied before the call so that a refused call can be compared against the whole
            // earlier record.
            LessonSession before = s;
            std::string got = apply(s, op);
            // n counts from 1, matching the order of the scenario's steps.
            EXPECT_EQ(got, expected) << "step " << n;
            // A refused call leaves the record exactly as it was.
            if (got.starts_with("Illegal") || got.starts_with("NoCurrent") || got.starts_with("Pool")) {
                // Only results starting with IllegalTransition, NoCurrentConcept or PoolExhausted
                // count as refusals for this comparison.
                EXPECT_EQ(s, before) << "step " << n;
            }
        }
    }
}

TEST(LessonSession, PickRotationFollowsTheStreak) {
    // Pool order is A (beginner), B (advanced), then C and D (intermediate); the expectations
    // below show intermediates picked in pool order.
    const Concept c = concept_with("c1",
                                   {rotation("A", D::Beginner),
                                    rotation("B", D::Advanced),
                                    rotation("C", D::Intermediate),
                                    rotation("D", D::Intermediate)});
    // Builds a mastery record from a list of answers and used ids. Every attempt names "x", so
    // only the order of the correct flags affects the streak, while `used` decides which rotations
    // are left.
    auto pick = [&](std::vector<bool> answers, std::vector<std::string> used) {
        Mastery m;
        for (bool a : answers) m.attempts.push_back({"x", a, 0});
        m.rotations_used = std::move(used);
        const Rotation* r = pick_rotation(c, &m);
        return r ? r->id : "-";
    };
    // Without a mastery record the expected pick is the beginner rotation A.
    EXPECT_EQ(pick_rotation(c, nullptr)->id, "A");
    EXPECT_EQ(pick({false, true, true}, {}), "B");  // streak 2: advanced
    EXPECT_EQ(pick({true, false}, {}), "A");        // streak 0
    EXPECT_EQ(pick({true}, {}), "C");               // streak 1: first of the intermediates
    EXPECT_EQ(pick({}, {"A", "C", "D"}), "B");      // above the target, but the only one left
    EXPECT_EQ(pick({true}, {"A", "C", "D", "B"}), "-");
    // The streak counts the correct answers at the end of the list, so false, true, true gives 2.
    EXPECT_EQ(correct_streak({{"a", false, 0}, {"b", true, 0}, {"c", true, 0}}), 2u);

    // Used ids that match nothing, like "zz", are ignored; B is dropped and the rest keep pool
    // order A, C, D.
    auto unused = collect_unused_rotations(c.rotation_pool, {"B", "zz"});
    ASSERT_EQ(unused.size(), 3u);
    EXPECT_EQ(unused[0]->id, "A");
    EXPECT_EQ(unused[2]->id, "D");
}

TEST(LessonSession, LeitnerRuleTable) {
    struct Case {
        int before;
        bool correct;
        int after;
    } cases[] = {
        {0, true, 2},
        {1, true, 2},
        {2, true, 3},
        {3, true, 4},
        {4, true, 5},
        {5, true, 5},
        {9, true, 5},
        {255, true, 5},
        {5, false, 1},
        {0, false, 1},
        {1, false, 1},
    };
    // The cast to uint8_t keeps 255 in range. Stored boxes 0 and above 5 still map to 2 and 5 on a
    // correct answer, and any wrong answer gives 1.
    for (auto c : cases) EXPECT_EQ(next_srs_box(static_cast<std::uint8_t>(c.before), c.correct), c.after) << c.before;
}

TEST(LessonSession, SubmitAtStampsOnlyTheReviewTime) {
    LessonSession s = new_lesson_session(lesson_of({concept_with("c1", {rotation("a", D::Beginner)})}));
    // The time goes to last_reviewed_ms, while the attempt itself keeps timestamp 0, and the
    // mastery record is both keyed and labelled with the concept id.
    ASSERT_EQ(submit_answer_at(s, true, 1'714'979'289'000), SubmitOutcome::Mastered);
    const Mastery& m = s.mastery.at("c1");
    EXPECT_EQ(m.last_reviewed_ms, 1'714'979'289'000u);
    ASSERT_EQ(m.attempts.size(), 1u);
    EXPECT_EQ(m.attempts[0].timestamp_ms, 0u);
    EXPECT_EQ(m.concept_id, "c1");
}

TEST(LessonSession, DebugForms) {
    // Pins the exact debug text that the scenario expectations rely on.
    EXPECT_EQ(debug_string(SessionError{IllegalTransition{Phase::AwaitingRuleAck, "submit_answer"}}),
              "IllegalTransition { from: AwaitingRuleAck, attempted: \"submit_answer\" }");
    EXPECT_EQ(debug_string(SessionError{NoCurrentConcept{}}), "NoCurrentConcept");
    EXPECT_EQ(debug_string(SessionError{PoolExhausted{}}), "PoolExhausted");
    EXPECT_EQ(debug_string(Phase::Complete), "Complete");
}

// Checks only a lower bound on now_ms, so any clock reading past it passes.
TEST(LessonSession, NowMsIsAfter2024) { EXPECT_GT(now_ms(), 1'704'067'200'000u); }

// Random operation sequences on random small lessons: no crash, no phase
// outside the four, no Complete reached, and a refused call changes nothing.
TEST(LessonSession, RandomSequencesKeepTheInvariants) {
    // A fixed seed makes every run replay the same sequences, so a failure reproduces.
    std::mt19937 rng(20240506);
    // Returns a value in [0, n); n must be positive.
    auto below = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // 400 rounds, each with a fresh random lesson.
    for (int round = 0; round < 400; ++round) {
        std::vector<std::optional<Concept>> steps;
        // Zero to three steps, so empty lessons are covered too.
        int step_count = below(4);
        for (int i = 0; i < step_count; ++i) {
            // About one step in four has no concept.
            if (below(4) == 0) {
                steps.push_back(std::nullopt);
                continue;
            }
            std::vector<Rotation> pool;
            // Pools hold zero to four rotations with ids drawn from a to d, so empty pools and
            // repeated ids both occur. Each rotation gets one of the first three DifficultyVariant
            // values.
            int size = below(5);
            for (int k = 0; k < size; ++k)
                pool.push_back(rotation(std::string(1, static_cast<char>('a' + below(4))), static_cast<D>(below(3))));
            // Two steps may share a concept id.
            steps.push_back(concept_with("c" + std::to_string(below(2)), std::move(pool)));
        }
        // Sixty random operations per lesson, with the checks below run after each one.
        LessonSession s = new_lesson_session(lesson_of(std::move(steps)));
        for (int i = 0; i < 60; ++i) {
            LessonSession before = s;
            bool refused = false;
            switch (below(7)) {
            case 0:
                // The int from below(2) converts to a bool answer; a call counts as refused when
                // its expected holds an error.
                refused = !submit_answer(s, below(2));
                break;
            case 1:
                // The loop counter serves as the time.
                refused = !submit_answer_at(s, below(2), static_cast<std::uint64_t>(i));
                break;
            case 2:
                refused = !acknowledge_rule(s);
                break;
            case 3:
            // Cases 3 and 4 both rotate, so rotate is picked twice as often as each other
            // operation.
            case 4:
                refused = !rotate(s);
                break;
            case 5:  // the player's continue button
                if (below(3) == 0) {
                    // One time in three this moves to the next step, possibly past the last one,
                    // and resets the phase as a continue does.
                    s.current_step_idx += 1;
                    s.phase = Phase::Answering;
                }
                break;
            // Only reads the current rotation, to exercise it on whatever state the sequence has
            // reached.
            case 6:
                (void)current_rotation(s);
                break;
            }
            if (refused) {
                ASSERT_EQ(s, before);
            }
            // Compared as integers, with Rotating's value as the upper bound.
            ASSERT_LE(static_cast<int>(s.phase), static_cast<int>(Phase::Rotating));
            for (const auto& [id, m] : s.mastery) {
                // Each record is keyed by its own concept id, even when two steps share one.
                ASSERT_EQ(m.concept_id, id);
                // Boxes stay within 1 to 5 whatever sequence ran.
                ASSERT_GE(m.srs_box, 1);
                ASSERT_LE(m.srs_box, 5);
                // Sorting a copy puts equal ids next to each other. So adjacent_find finding none
                // shows that no rotation id was used twice, even with repeated ids in the pool.
                std::vector<std::string> used = m.rotations_used;
                std::sort(used.begin(), used.end());
                ASSERT_EQ(std::adjacent_find(used.begin(), used.end()), used.end());
            }
        }
    }
}

}  // namespace
}  // namespace tessaloom
