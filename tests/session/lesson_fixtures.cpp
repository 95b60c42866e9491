/*
 * Builds small in-memory lessons for the session tests. rotation makes one rotation whose question
 * block id is "q-" plus the rotation id. concept_with wraps a rotation pool in a concept with
 * fixed rule text and a mastery threshold of 3. lesson_of turns each optional concept into one
 * numbered step, and rich_lesson and lesson_of_size start from lesson_of and then add fields or
 * steps.
 */
#include "lesson_fixtures.h"

namespace tessaloom::testing {

namespace {
// Appending rather than `"literal" + s` keeps g++ 12's -Wrestrict false
// positive away at -O2.
std::string join(std::string_view a, std::string_view b) {
    std::string out(a);
    out.append(b);
    return out;
}
}  // namespace

Rotation rotation(std::string id, DifficultyVariant difficulty, std::string concept_id) {
    Rotation r;
    // The block reads `id` here, so it must be built before `id` is moved into r.id just below.
    r.question_block = TextBlock{join("q-", id), Version{1, 0}, join("Câu hỏi ", id)};
    r.id = std::move(id);
    r.concept_id = std::move(concept_id);
    r.difficulty_variant = difficulty;
    r.surface_form = "x + 1 = 2";
    return r;
}

Concept concept_with(std::string id, std::vector<Rotation> pool) {
    Concept c;
    // Both rule fields copy `id`, so they are set before `id` is moved into c.id.
    c.rule_explanation.id = join("rule-", id);
    c.rule_explanation.concept_id = id;
    c.rule_explanation.rule_statement = "Chuyển vế đổi dấu";
    c.rule_explanation.pattern_examples = {"x + a = b ⇒ x = b − a"};
    c.id = std::move(id);
    c.name = "Phương trình bậc nhất";
    c.rotation_pool = std::move(pool);
    c.mastery_threshold = 3;
    return c;
}

Lesson lesson_of(std::vector<std::optional<Concept>> steps) {
    Lesson l;
    l.id = "lesson-1";
    l.schema_version = Version{1, 0};
    l.title = "Phương trình bậc nhất";
    l.domain = "math";
    l.objective_id = "obj-1";
    l.estimated_seconds = 600;
    int n = 0;
    for (auto& c : steps) {
        Step s;
        // `n` is incremented before use, so the first step is "s1" with block "b1", and the second
        // is "s2" with "b2".
        s.id = join("s", std::to_string(++n));
        s.blocks.push_back(TextBlock{join("b", std::to_string(n)), Version{1, 0}, "Xin chào"});
        // An empty optional leaves this step without a concept.
        s.concept_ = std::move(c);
        l.steps.push_back(std::move(s));
    }
    return l;
}

Lesson rich_lesson() {
    using D = DifficultyVariant;
    // Two steps: the first holds concept c1 with a beginner and an advanced rotation, and the
    // second has no concept.
    Lesson l = lesson_of({concept_with("c1", {rotation("a", D::Beginner), rotation("b", D::Advanced)}), std::nullopt});
    l.title = "Tiêu đề \"có\" \\ gạch\t\n\x01 /ế";
    l.steps[1].title = "Bước hai";
    l.steps[1].advance_on = AdvanceOn::Manual;
    l.signals.emplace("score", Signal{SignalType::Number, JsonValue(std::uint64_t{0})});
    JsonValue::Object meta;
    meta.emplace("z", JsonValue(std::uint64_t{1}));
    meta.emplace("a", JsonValue(JsonValue::Array{JsonValue(true), JsonValue(nullptr), JsonValue(-3), JsonValue(0.5)}));
    l.metadata = JsonValue(std::move(meta));
    return l;
}

Lesson lesson_of_size(std::size_t bytes) {
    using D = DifficultyVariant;
    Lesson l = lesson_of({});
    // One step with a concept of four rotations writes to roughly 2.3 KiB.
    for (int i = 0; l.steps.size() * 2300 < bytes; ++i) {
        std::string c = join("c", std::to_string(i));
        Step s;
        s.id = join("s", std::to_string(i));
        s.title = join("Bước ", std::to_string(i));
        s.blocks.push_back(TextBlock{
            join("t", std::to_string(i)), Version{1, 0}, "Giải phương trình và giải thích từng bước của lời giải."});
        s.concept_ = concept_with(c,
                                  {rotation(join(c, "a"), D::Beginner, c),
                                   rotation(join(c, "b"), D::Intermediate, c),
                                   rotation(join(c, "c"), D::Advanced, c),
                                   rotation(join(c, "d"), D::Beginner, c)});
        l.steps.push_back(std::move(s));
    }
    return l;
}

}  // namespace tessaloom::testing
