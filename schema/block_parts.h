#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "schema/buffered_value.h"
#include "schema/json_value.h"
#include "schema/pretty_writer.h"
#include "schema/read_error.h"
#include "schema/text_reader.h"

namespace tessaloom {

// The version carried by every block and by a lesson document.
struct Version {
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    friend bool operator==(const Version&, const Version&) = default;
};

// One option of a multiple-choice block.
struct Choice {
    std::string id;
    std::string text;
    friend bool operator==(const Choice&, const Choice&) = default;
};

// One item of a drag-order block: the keys of a Choice, a type of its own so
// that its messages name it.
struct DragItem {
    std::string id;
    std::string text;
    friend bool operator==(const DragItem&, const DragItem&) = default;
};

// One left/right pair of a match-pairs block; its position is its identity.
struct Pair {
    std::string left;
    std::string right;
    friend bool operator==(const Pair&, const Pair&) = default;
};

// One hint of a reveal-ladder block.
struct Rung {
    std::uint32_t level = 0;
    std::string text;
    friend bool operator==(const Rung&, const Rung&) = default;
};

enum class GradingMethod : std::uint8_t { Symbolic, Numeric };

// How a math-input block is graded; kept and written back unchanged.
struct Grading {
    GradingMethod method = GradingMethod::Symbolic;
    std::optional<double> tolerance;
    friend bool operator==(const Grading&, const Grading&) = default;
};

// Readers. Each record reads on the three input forms (JSON text at the
// reader's position, a parsed value, a buffered block payload), as an object
// or as the array of its field values in declaration order.
[[nodiscard]] ReadResult<Version> read_version(TextReader& r);
[[nodiscard]] ReadResult<Version> read_version(const JsonValue& v);
[[nodiscard]] ReadResult<Version> read_version(const BufferedValue& v);
[[nodiscard]] ReadResult<Choice> read_choice(TextReader& r);
[[nodiscard]] ReadResult<Choice> read_choice(const JsonValue& v);
[[nodiscard]] ReadResult<Choice> read_choice(const BufferedValue& v);
[[nodiscard]] ReadResult<DragItem> read_drag_item(TextReader& r);
[[nodiscard]] ReadResult<DragItem> read_drag_item(const JsonValue& v);
[[nodiscard]] ReadResult<DragItem> read_drag_item(const BufferedValue& v);
[[nodiscard]] ReadResult<Pair> read_pair(TextReader& r);
[[nodiscard]] ReadResult<Pair> read_pair(const JsonValue& v);
[[nodiscard]] ReadResult<Pair> read_pair(const BufferedValue& v);
[[nodiscard]] ReadResult<Rung> read_rung(TextReader& r);
[[nodiscard]] ReadResult<Rung> read_rung(const JsonValue& v);
[[nodiscard]] ReadResult<Rung> read_rung(const BufferedValue& v);
[[nodiscard]] ReadResult<Grading> read_grading(TextReader& r);
[[nodiscard]] ReadResult<Grading> read_grading(const JsonValue& v);
[[nodiscard]] ReadResult<Grading> read_grading(const BufferedValue& v);
[[nodiscard]] ReadResult<GradingMethod> read_grading_method(TextReader& r);
[[nodiscard]] ReadResult<GradingMethod> read_grading_method(const JsonValue& v);
[[nodiscard]] ReadResult<GradingMethod> read_grading_method(const BufferedValue& v);
[[nodiscard]] ReadResult<GradingMethod> match_grading_method(std::string_view name);

[[nodiscard]] ReadResult<std::vector<Choice>> read_choice_list(const BufferedValue& v);
[[nodiscard]] ReadResult<std::vector<DragItem>> read_drag_item_list(const BufferedValue& v);
[[nodiscard]] ReadResult<std::vector<Pair>> read_pair_list(const BufferedValue& v);
[[nodiscard]] ReadResult<std::vector<Rung>> read_rung_list(const BufferedValue& v);

std::string_view grading_method_name(GradingMethod m);

// Writers: one object at the writer's current depth, keys in declaration order.
[[nodiscard]] WriteResult write_version(JsonWriter& w, const Version& v);
[[nodiscard]] WriteResult write_choice(JsonWriter& w, const Choice& c);
[[nodiscard]] WriteResult write_choice(JsonWriter& w, const DragItem& c);
[[nodiscard]] WriteResult write_pair(JsonWriter& w, const Pair& p);
[[nodiscard]] WriteResult write_rung(JsonWriter& w, const Rung& r);
[[nodiscard]] WriteResult write_grading(JsonWriter& w, const Grading& g);
// The "method" entry of a grading.
[[nodiscard]] WriteResult write_grading_method(JsonWriter& w, std::string_view key, GradingMethod m);

[[nodiscard]] WriteResult write_version_field(JsonWriter& w, std::string_view key, const Version& v);
[[nodiscard]] WriteResult write_choices_field(JsonWriter& w, std::string_view key, std::span<const Choice> choices);
[[nodiscard]] WriteResult write_choices_field(JsonWriter& w, std::string_view key, std::span<const DragItem> items);
[[nodiscard]] WriteResult write_pairs_field(JsonWriter& w, std::string_view key, std::span<const Pair> pairs);
[[nodiscard]] WriteResult write_rungs_field(JsonWriter& w, std::string_view key, std::span<const Rung> rungs);
[[nodiscard]] WriteResult write_grading_field(JsonWriter& w, std::string_view key, const Grading& g);

}  // namespace tessaloom
