// Every built-in template read by the strict lesson reader, and its shape.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "schema/schema.h"
#include "templates/templates.h"

namespace tessaloom {
namespace {

using K = BlockKind;

// The expected shape of one built-in lesson; kinds and examples each hold one entry per step, in
// step order.
struct Shape {
    std::string_view template_id;
    std::string_view lesson_id;
    std::string_view title;
    DifficultyVariant level;
    std::vector<BlockKind> kinds;       // of the question variants, step by step
    std::vector<std::size_t> examples;  // pattern examples, step by step
};

// Built on the first call and kept. Entry t is paired with BUILTIN_TEMPLATES[t], and the template
// id is checked against it, so a reordering of either table fails at once.
const std::vector<Shape>& shapes() {
    static const std::vector<Shape> all = {
        {"algebra-linear-equations",
         "lesson-652ecd3f",
         "Understanding Linear Equations in One Variable",
         DifficultyVariant::Beginner,
         {K::Flashcard, K::FillInBlank, K::FillInBlank, K::MultipleChoice, K::Flashcard},
         {3, 3, 3, 3, 3}},
        {"physics-newtons-laws",
         "lesson-59f041f5",
         "Introduction to Newton's Laws of Motion",
         DifficultyVariant::Beginner,
         {K::Flashcard, K::SliderExplore, K::MatchPairs, K::MatchPairs},
         {3, 3, 3, 3}},
        {"cs-recursion",
         "lesson-9c2bbf32",
         "Understanding Recursion in Programming",
         DifficultyVariant::Intermediate,
         {K::MultipleChoice, K::MultipleChoice, K::MultipleChoice, K::MultipleChoice},
         {2, 2, 3, 3}},
        {"philosophy-stoicism",
         "lesson-e9a83aeb",
         "The Core Teachings of Stoicism",
         DifficultyVariant::Intermediate,
         {K::MultipleChoice, K::MultipleChoice, K::MultipleChoice, K::MultipleChoice},
         {3, 0, 3, 3}},
        {"biology-cell-division",
         "lesson-ce734c64",
         "Understanding Cell Division: Mitosis and Meiosis",
         DifficultyVariant::Intermediate,
         {K::MultipleChoice, K::MultipleChoice, K::MultipleChoice, K::MultipleChoice},
         {2, 3, 3, 3}},
        {"history-renaissance",
         "lesson-331bda9c",
         "Introduction to the Renaissance",
         DifficultyVariant::Beginner,
         {K::Flashcard, K::Flashcard, K::Flashcard, K::MultipleChoice, K::MultipleChoice},
         {3, 3, 3, 3, 3}},
    };
    return all;
}

// std::visit reads id and version from whichever payload type the block holds, so every payload
// alternative must have both members for this to compile.
std::string block_id(const Block& b) {
    return std::visit([](const auto& p) { return p.id; }, b.payload);
}
Version block_version(const Block& b) {
    return std::visit([](const auto& p) { return p.version; }, b.payload);
}

// regex_match needs the whole text to match, so "concept-" followed by eight hex digits accepts
// nothing longer or shorter.
bool matches(const std::string& text, const char* pattern) { return std::regex_match(text, std::regex(pattern)); }

void expect_choices(const MultipleChoiceBlock& mc, const std::string& where) {
    ASSERT_EQ(mc.choices.size(), 4u) << where;
    // Choice ids must be exactly A, B, C, D in that order; for example, index 2 takes 'C' from the
    // literal.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(mc.choices[i].id, std::string(1, "ABCD"[i])) << where;
    EXPECT_TRUE(mc.correct_id == "A" || mc.correct_id == "B" || mc.correct_id == "C" || mc.correct_id == "D") << where;
    EXPECT_FALSE(mc.prompt.empty()) << where;
}

TEST(BuiltinLessons, ReadStrictlyAndMatchTheirShape) {
    // One set holds lesson, concept, rule, rotation and block ids together, so a rule id that
    // equals a block id also counts as a repeat.
    std::set<std::string> ids;  // across all six documents
    auto unique = [&](const std::string& id, const std::string& where) {
        // insert sets .second to false when the id is already in the set.
        EXPECT_TRUE(ids.insert(id).second) << where << ": id " << id << " repeats";
    };
    // Checked first, so that indexing shapes() with the template index below stays in range.
    ASSERT_EQ(shapes().size(), BUILTIN_TEMPLATES.size());
    for (std::size_t t = 0; t < BUILTIN_TEMPLATES.size(); ++t) {
        const auto& tmpl = BUILTIN_TEMPLATES[t];
        const auto& shape = shapes()[t];
        ASSERT_EQ(tmpl.id, shape.template_id);

        auto read = read_lesson(parse_template(tmpl));
        ASSERT_TRUE(read.has_value()) << tmpl.id << ": " << read.error().text();
        const Lesson& lesson = *read;
        // The text path reads the same lesson.
        auto from_text = read_lesson_text(tmpl.json);
        ASSERT_TRUE(from_text.has_value()) << tmpl.id << ": " << from_text.error().text();
        EXPECT_EQ(*from_text, lesson) << tmpl.id;

        EXPECT_EQ(lesson.id, shape.lesson_id);
        unique(lesson.id, std::string(tmpl.id));
        EXPECT_EQ(lesson.schema_version, (Version{1, 0}));
        EXPECT_EQ(lesson.title, shape.title);
        EXPECT_EQ(lesson.domain, tmpl.domain);
        EXPECT_EQ(lesson.objective_id, "obj-" + std::string(tmpl.id));
        EXPECT_EQ(lesson.estimated_seconds, 300u);
        EXPECT_TRUE(lesson.signals.empty());
        EXPECT_FALSE(lesson.metadata.has_value());
        ASSERT_EQ(lesson.steps.size(), shape.kinds.size()) << tmpl.id;

        for (std::size_t i = 0; i < lesson.steps.size(); ++i) {
            const Step& step = lesson.steps[i];
            const std::string where = std::string(tmpl.id) + " step " + std::to_string(i + 1);
            EXPECT_EQ(step.id, "step-" + std::to_string(i + 1));
            EXPECT_TRUE(step.title.has_value() && !step.title->empty()) << where;
            EXPECT_FALSE(step.advance_on.has_value()) << where;

            // Each step holds exactly a text block followed by a multiple-choice check.
            ASSERT_EQ(step.blocks.size(), 2u) << where;
            const auto* text = step.blocks[0].get_if<TextBlock>();
            ASSERT_NE(text, nullptr) << where;
            EXPECT_FALSE(text->content.empty()) << where;
            const auto* check = step.blocks[1].get_if<MultipleChoiceBlock>();
            ASSERT_NE(check, nullptr) << where;
            expect_choices(*check, where + " check");

            ASSERT_TRUE(step.concept_.has_value()) << where;
            const Concept& c = *step.concept_;
            EXPECT_TRUE(matches(c.id, "concept-[0-9a-f]{8}")) << where << " " << c.id;
            unique(c.id, where);
            EXPECT_FALSE(c.name.empty()) << where;
            EXPECT_EQ(c.mastery_threshold, 1) << where;

            const RuleExplanation& rule = c.rule_explanation;
            EXPECT_TRUE(matches(rule.id, "rule-[0-9a-f]{8}")) << where << " " << rule.id;
            unique(rule.id, where);
            EXPECT_EQ(rule.concept_id, c.id) << where;
            EXPECT_FALSE(rule.rule_statement.empty()) << where;
            EXPECT_EQ(rule.pattern_examples.size(), shape.examples[i]) << where;
            EXPECT_FALSE(rule.block_form.has_value()) << where;

            // Exactly three variants; the play tests walk a pool through pool[2] to its end.
            ASSERT_EQ(c.rotation_pool.size(), 3u) << where;
            // Starts with the step's two blocks and adds the three question blocks below, five in
            // all, so the id and version checks cover each of them.
            std::vector<const Block*> blocks = {&step.blocks[0], &step.blocks[1]};
            for (std::size_t j = 0; j < 3; ++j) {
                const Rotation& rot = c.rotation_pool[j];
                const std::string rwhere = where + " variant " + std::to_string(j + 1);
                EXPECT_TRUE(matches(rot.id, "rot-[0-9a-f]{8}")) << rwhere << " " << rot.id;
                unique(rot.id, rwhere);
                EXPECT_EQ(rot.concept_id, c.id) << rwhere;
                EXPECT_EQ(rot.difficulty_variant, shape.level) << rwhere;
                EXPECT_EQ(rot.surface_form, "variant-" + std::to_string(j + 1)) << rwhere;
                // Every variant of a step shares the question kind listed for that step in the
                // shape table.
                EXPECT_EQ(rot.question_block.kind(), shape.kinds[i]) << rwhere;
                if (const auto* mc = rot.question_block.get_if<MultipleChoiceBlock>()) {
                    expect_choices(*mc, rwhere);
                }
                if (const auto* pairs = rot.question_block.get_if<MatchPairsBlock>()) {
                    EXPECT_EQ(pairs->pairs.size(), 3u) << rwhere;
                }
                blocks.push_back(&rot.question_block);
            }
            for (const Block* b : blocks) {
                EXPECT_TRUE(matches(block_id(*b), "blk-[0-9a-f]{8}")) << where << " " << block_id(*b);
                unique(block_id(*b), where);
                EXPECT_EQ(block_version(*b), (Version{1, 0})) << where;
            }
        }
    }
}

}  // namespace
}  // namespace tessaloom
