/*
 * Builds a lesson-shaped JSON text of about 1 MiB once, then times tessaloom's read_json_value and
 * nlohmann::json::parse on that same text. lesson_text keeps the text in a function-local static,
 * so both benchmarks share one text and its build cost falls outside every timed loop. Each
 * benchmark reports throughput as the iterations multiplied by the text's size in bytes.
 */
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "schema/pretty_writer.h"
#include "schema/text_reader.h"

namespace {

// Joins pieces of text (g++ 12 warns falsely on literal + std::string&&).
template <class... Parts>
std::string cat(const Parts&... parts) {
    // Appends each part in the order given through std::string::append, so a part can be any type
    // that append accepts, such as a literal or a std::string.
    std::string out;
    (out.append(parts), ...);
    return out;
}

// A lesson-shaped text of about 1 MiB in the pretty layout: steps of text,
// multiple-choice and numeric blocks with Vietnamese prose.
const std::string& lesson_text() {
    // The lambda runs on the first call only, and the language makes that first run thread-safe;
    // every later call returns the same string.
    static const std::string text = [] {
        using tessaloom::JsonValue;
        JsonValue::Array steps;
        std::string out;
        // The loop checks `out`, which is only refreshed on every 64th step, so it ends just after
        // a step i that is a multiple of 64, once the text has at least 1u << 20 = 1,048,576
        // bytes; the text then holds steps 0 to i, which is i + 1 steps.
        for (int i = 0; out.size() < (1u << 20); ++i) {
            // One version object per step, copied into each of the step's three blocks.
            auto version = JsonValue(JsonValue::Object{{"major", JsonValue(1)}, {"minor", JsonValue(0)}});
            JsonValue::Array choices;
            // Four choices with ids c0 to c3, whose texts carry i + c so that the steps differ.
            for (int c = 0; c < 4; ++c)
                choices.push_back(JsonValue(JsonValue::Object{{"id", JsonValue(cat("c", std::to_string(c)))},
                                                              {"text",
                                                               JsonValue(cat("Phương án số ",
                                                                             std::to_string(c),
                                                                             ": diện tích hình tròn bán kính ",
                                                                             std::to_string(i + c),
                                                                             " cm"))}}));
            JsonValue::Array blocks;
            blocks.push_back(JsonValue(
                JsonValue::Object{{"type", JsonValue("text")},
                                  {"id", JsonValue(cat("b", std::to_string(i), "a"))},
                                  {"version", version},
                                  {"content",
                                   JsonValue("Bài học về hình học phẳng: chu vi và diện tích. Công thức \"S = πr²\" "
                                             "áp dụng cho mọi đường tròn; hãy đọc kỹ ví dụ trước khi trả lời.\n")}}));
            // `choices` is moved here and built again on the next step.
            blocks.push_back(
                JsonValue(JsonValue::Object{{"type", JsonValue("multiple_choice")},
                                            {"id", JsonValue(cat("b", std::to_string(i), "b"))},
                                            {"version", version},
                                            {"prompt", JsonValue("Diện tích hình tròn có bán kính 3 cm là bao nhiêu?")},
                                            {"choices", JsonValue(std::move(choices))},
                                            {"correct_id", JsonValue("c2")}}));
            // `expected` grows with i, so the steps carry different numbers.
            blocks.push_back(JsonValue(JsonValue::Object{{"type", JsonValue("numeric_input")},
                                                         {"id", JsonValue(cat("b", std::to_string(i), "c"))},
                                                         {"version", version},
                                                         {"prompt", JsonValue("Tính chu vi (làm tròn đến 0,01).")},
                                                         {"expected", JsonValue(18.84 + i)},
                                                         {"tolerance", JsonValue(0.01)},
                                                         {"bind", JsonValue("x")}}));
            steps.push_back(JsonValue(JsonValue::Object{{"id", JsonValue(cat("s", std::to_string(i)))},
                                                        {"title", JsonValue(cat("Bước ", std::to_string(i)))},
                                                        {"blocks", JsonValue(std::move(blocks))}}));
            // Writing the whole lesson is costly, so it happens only on every 64th step; `steps`
            // is copied into the value, not moved, because it keeps growing.
            if (i % 64 == 0)
                out = tessaloom::to_pretty_json(JsonValue(JsonValue::Object{
                    {"id", JsonValue("lesson")}, {"estimated_seconds", JsonValue(600)}, {"steps", JsonValue(steps)}}));
        }
        return out;
    }();
    return text;
}

void BM_read_json_value(benchmark::State& state) {
    const std::string& text = lesson_text();
    // A failed read marks the run as skipped; DoNotOptimize keeps the parsed value from being
    // optimised away.
    for (auto _ : state) {
        auto v = tessaloom::read_json_value(text);
        if (!v) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(v);
    }
    // Bytes processed is the iterations multiplied by the text size, so the report gives a rate in
    // bytes per second.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_read_json_value)->Unit(benchmark::kMillisecond);

void BM_nlohmann_parse(benchmark::State& state) {
    const std::string& text = lesson_text();
    for (auto _ : state) {
        // nlohmann throws on bad text instead of returning an empty result, so this loop has no
        // error check.
        auto v = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_nlohmann_parse)->Unit(benchmark::kMillisecond);

}  // namespace
