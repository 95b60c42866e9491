/*
 * Tests gate_mode_switch and drop_unfinished_answer. gate_mode_switch decides from the lesson
 * file's generation state and the learner session whether a move between the author and learner
 * modes is allowed, blocked or denied. drop_unfinished_answer removes the answer in progress.
 * Sessions are built from a cursor and a list of first-attempt flags.
 */
#include "views/gate_mode_switch.h"

#include <gtest/gtest.h>

namespace tessaloom::views {
namespace {

// Attempts get the block ids b0, b1, b2 and so on in list order, and only their first-attempt flag
// is set.
LearnerSession learner_with(std::uint64_t cursor, std::vector<bool> first_flags) {
    LearnerSession s;
    s.cursor = cursor;
    int n = 0;
    for (bool first : first_flags) {
        BlockAttempt a;
        a.block_id = "b" + std::to_string(n++);
        a.is_first_attempt = first;
        s.attempts.push_back(a);
    }
    return s;
}

LessonFile file_in(LessonGenerationState state) {
    LessonFile f;
    f.generation_state = std::move(state);
    return f;
}

struct GateCase {
    const char* name;
    Mode current;
    Mode target;
    LessonGenerationState generation;
    std::uint64_t cursor;
    std::vector<bool> attempts;
    ModeSwitchDecision expected;
};

// Leaving the learner mode is blocked only when the cursor passes the number of first attempts:
// {true,false,true} counts 2, so cursor 2 is allowed and cursor 3 is blocked. Entering it is
// denied unless generation is ready, and an error carries its message. A switch to the same mode
// is always allowed.
TEST(GateModeSwitch, Table) {
    const std::vector<GateCase> cases = {
        {"leave learner, two first attempts, cursor 2",
         Mode::Learner,
         Mode::Author,
         GenerationReady{},
         2,
         {true, false, true},
         Allowed{}},
        {"leave learner, two first attempts, cursor 3",
         Mode::Learner,
         Mode::Author,
         GenerationReady{},
         3,
         {true, false, true},
         Blocked{}},
        {"leave learner, nothing answered", Mode::Learner, Mode::Author, GenerationReady{}, 0, {}, Allowed{}},
        {"leave learner ignores a failed generation",
         Mode::Learner,
         Mode::Author,
         GenerationErrored{"x"},
         0,
         {},
         Allowed{}},
        {"enter learner, ready", Mode::Author, Mode::Learner, GenerationReady{}, 0, {}, Allowed{}},
        {"enter learner, generating", Mode::Author, Mode::Learner, GenerationGenerating{4}, 0, {}, Denied{}},
        {"enter learner, errored",
         Mode::Author,
         Mode::Learner,
         GenerationErrored{"timeout"},
         0,
         {},
         Denied{std::string("timeout")}},
        {"enter learner ignores the cursor", Mode::Author, Mode::Learner, GenerationReady{}, 9, {}, Allowed{}},
        {"author to author, even errored", Mode::Author, Mode::Author, GenerationErrored{"x"}, 0, {}, Allowed{}},
        {"learner to learner, even unfinished", Mode::Learner, Mode::Learner, GenerationReady{}, 5, {}, Allowed{}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gate_mode_switch(c.current, c.target, file_in(c.generation), learner_with(c.cursor, c.attempts)),
                  c.expected)
            << c.name;
    }
}

// From cursor 3 with flags true, false, true, dropping keeps b0 and b2 in order and lowers the
// cursor to 2. After that the gate allows leaving the learner mode.
TEST(GateModeSwitch, DroppingTheUnfinishedAnswerKeepsFirstAttemptsInOrder) {
    LearnerSession s = learner_with(3, {true, false, true});
    drop_unfinished_answer(s);
    EXPECT_EQ(s.cursor, 2u);
    ASSERT_EQ(s.attempts.size(), 2u);
    EXPECT_EQ(s.attempts[0].block_id, "b0");
    EXPECT_EQ(s.attempts[1].block_id, "b2");
    EXPECT_EQ(gate_mode_switch(Mode::Learner, Mode::Author, file_in(GenerationReady{}), s),
              ModeSwitchDecision(Allowed{}));
}

}  // namespace
}  // namespace tessaloom::views
