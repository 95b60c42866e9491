// read_lesson_text on a realistic lesson of about 1 MiB (many steps, every
// block kind, concepts with rotation pools) beside nlohmann::json::parse of
// the same text.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "schema/schema.h"

namespace tessaloom {
namespace {

// Picks a block type from kind modulo kBlockKindCount, and any remainder other than 0 to 9 gives a
// MatchPairsBlock. `n` gives the id "blk-n" and the minor version n % 3, which cycles through 0, 1
// and 2.
Block block_of(std::size_t kind, std::size_t n) {
    const std::string id = "blk-" + std::to_string(n);
    const Version v{1, static_cast<std::uint32_t>(n % 3)};
    switch (kind % kBlockKindCount) {
    case 0:
        return TextBlock{
            id,
            v,
            "Phân số biểu thị một phần của một tổng thể; tử số cho biết số phần được lấy, mẫu số cho biết tổng thể được chia thành bao nhiêu phần bằng nhau."};
    case 1:
        return MultipleChoiceBlock{id,
                                   v,
                                   "Phân số nào bằng 1/2?",
                                   {{"a", "2/4"}, {"b", "2/3"}, {"c", "3/4"}, {"d", "1/3"}},
                                   "a",
                                   "Nhân cả tử và mẫu với 2."};
    case 2:
        return NumericInputBlock{
            id, v, "Tính 3/4 của 120.", 90.0, 0.5, "cái", "answer_" + std::to_string(n), std::nullopt};
    case 3:
        return MathDisplayBlock{id, v, "\\frac{a}{b} + \\frac{c}{d} = \\frac{ad + bc}{bd}"};
    case 4:
        return MathInputBlock{id,
                              v,
                              "Rút gọn biểu thức",
                              "(x+1)^2",
                              {GradingMethod::Symbolic, std::nullopt},
                              "expr",
                              "Khai triển hằng đẳng thức."};
    case 5:
        return FlashcardBlock{id, v, "Mẫu số chung nhỏ nhất", "Bội chung nhỏ nhất của các mẫu số"};
    case 6:
        return FillInBlankBlock{id, v, "1/2 + 1/4 = ___", {"3/4", "0.75", "0,75"}, std::nullopt};
    case 7:
        return DragOrderBlock{id,
                              v,
                              "Sắp xếp từ nhỏ đến lớn",
                              {{"i1", "1/3"}, {"i2", "1/2"}, {"i3", "2/3"}, {"i4", "3/4"}},
                              {"i1", "i2", "i3", "i4"},
                              "So sánh sau khi quy đồng."};
    case 8:
        return SliderExploreBlock{id, v, "Kéo đến giá trị 0,6", 0.0, 1.0, 0.05, {0.55, 0.65}};
    case 9:
        return RevealLadderBlock{
            id, v, "Gợi ý từng bước", {{1, "Tìm mẫu số chung."}, {2, "Quy đồng hai phân số."}, {3, "Cộng các tử số."}}};
    default:
        return MatchPairsBlock{
            id, v, "Nối các phân số bằng nhau", {{"1/2", "2/4"}, {"1/3", "2/6"}, {"3/4", "6/8"}}, std::nullopt};
    }
}

// Grows the lesson by one step at a time, with four blocks per step and a concept on every even
// step, until a check of the pretty text reaches target_bytes.
std::string lesson_text(std::size_t target_bytes) {
    Lesson l;
    l.id = "0190a1b2-c3d4-7e5f-8a9b-0c1d2e3f4a5b";
    l.schema_version = {1, 0};
    l.title = "Phân số và các phép tính";
    l.domain = "toán học";
    l.objective_id = "math.fractions.add";
    l.estimated_seconds = 3600;
    // One number signal and one object signal, so both kinds of signal are read.
    l.signals["score"] = Signal{SignalType::Number, 0};
    l.signals["hints"] = Signal{SignalType::Object, JsonValue(JsonValue::Object{{"used", 0}, {"max", 3}})};
    l.metadata = JsonValue(JsonValue::Object{{"generator", "pipeline"}, {"temperature", 0.7}});
    // `n` counts every block made, across steps, rule explanations and rotations, so each "blk-"
    // id appears only once.
    std::size_t n = 0;
    for (std::size_t s = 0;; ++s) {
        Step step;
        step.id = "step-" + std::to_string(s);
        step.title = "Bước " + std::to_string(s + 1);
        // The cast cycles through the first three AdvanceOn values.
        step.advance_on = static_cast<AdvanceOn>(s % 3);
        // Kinds s*4 + k: step 0 takes kinds 0 to 3 and step 1 takes kinds 4 to 7, so every kind
        // comes back as the steps go on.
        for (std::size_t k = 0; k < 4; ++k) step.blocks.push_back(block_of(s * 4 + k, n++));
        if (s % 2 == 0) {
            Concept c;
            c.id = "concept-" + std::to_string(s);
            c.name = "Cộng phân số khác mẫu";
            // The rule explanation holds a kind-3 block only when s % 4 == 0 (steps 0, 4, 8 and so
            // on), so lessons have both the present and the absent case.
            c.rule_explanation = {"rule-" + std::to_string(s),
                                  c.id,
                                  "Quy đồng mẫu số rồi cộng các tử số.",
                                  {"1/2 + 1/3 = 5/6", "1/4 + 1/6 = 5/12"},
                                  s % 4 == 0 ? std::optional<Block>(block_of(3, n++)) : std::nullopt};
            // Six rotations, with kinds r*2 + s and difficulty r % 3. A braced list runs left to
            // right, so the rotation id uses n before the block takes n++, and "rot-7" goes with
            // "blk-7".
            for (std::size_t r = 0; r < 6; ++r)
                c.rotation_pool.push_back(Rotation{"rot-" + std::to_string(n),
                                                   c.id,
                                                   block_of(r * 2 + s, n++),
                                                   static_cast<DifficultyVariant>(r % 3),
                                                   "dạng " + std::to_string(r)});
            c.mastery_threshold = 2;
            step.concept_ = std::move(c);
        }
        l.steps.push_back(std::move(step));
        // The && stops the full serialisation from running except on steps 15, 31 and so on, so
        // the lesson always has a multiple of 16 steps.
        if (s % 16 == 15 && to_pretty_json(l).size() >= target_bytes) break;
    }
    return to_pretty_json(l);
}

const std::string& text() {
    // 1 << 20 is 1 MiB, and the text is built on the first call only.
    static const std::string t = lesson_text(1 << 20);
    return t;
}

void BM_ReadLessonText(benchmark::State& state) {
    const std::string& t = text();
    for (auto _ : state) {
        auto l = read_lesson_text(t);
        // The read's own error text becomes the skip message.
        if (!l) state.SkipWithError(l.error().text().c_str());
        benchmark::DoNotOptimize(l);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * t.size()));
}
BENCHMARK(BM_ReadLessonText)->Unit(benchmark::kMillisecond);

void BM_NlohmannParse(benchmark::State& state) {
    const std::string& t = text();
    for (auto _ : state) {
        auto j = nlohmann::json::parse(t);
        benchmark::DoNotOptimize(j);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * t.size()));
}
BENCHMARK(BM_NlohmannParse)->Unit(benchmark::kMillisecond);

// The value path: the text parsed to a value, then the lesson read from it.
void BM_ReadLessonValue(benchmark::State& state) {
    const std::string& t = text();
    for (auto _ : state) {
        auto v = read_json_value(t);
        auto l = read_lesson(*v);
        benchmark::DoNotOptimize(l);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * t.size()));
}
BENCHMARK(BM_ReadLessonValue)->Unit(benchmark::kMillisecond);

void BM_WriteLesson(benchmark::State& state) {
    // The lesson is read once, outside the timed loop. Bytes are counted as the input text's size,
    // so the write rate compares directly with the readers.
    const Lesson l = *read_lesson_text(text());
    for (auto _ : state) {
        std::string out = to_pretty_json(l);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text().size()));
}
BENCHMARK(BM_WriteLesson)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessaloom
