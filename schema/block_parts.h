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
ReadResult<Version> read_version(TextReader& r);
ReadResult<Version> read_version(const JsonValue& v);
ReadResult<Version> read_version(const BufferedValue& v);
ReadResult<Choice> read_choice(TextReader& r);
ReadResult<Choice> read_choice(const JsonValue& v);
ReadResult<Choice> read_choice(const BufferedValue& v);
ReadResult<DragItem> read_drag_item(TextReader& r);
ReadResult<DragItem> read_drag_item(const JsonValue& v);
ReadResult<DragItem> read_drag_item(const BufferedValue& v);
ReadResult<Pair> read_pair(TextReader& r);
ReadResult<Pair> read_pair(const JsonValue& v);
ReadResult<Pair> read_pair(const BufferedValue& v);
ReadResult<Rung> read_rung(TextReader& r);
ReadResult<Rung> read_rung(const JsonValue& v);
ReadResult<Rung> read_rung(const BufferedValue& v);
ReadResult<Grading> read_grading(TextReader& r);
ReadResult<Grading> read_grading(const JsonValue& v);
ReadResult<Grading> read_grading(const BufferedValue& v);
ReadResult<GradingMethod> read_grading_method(TextReader& r);
ReadResult<GradingMethod> read_grading_method(const JsonValue& v);
ReadResult<GradingMethod> read_grading_method(const BufferedValue& v);
ReadResult<GradingMethod> match_grading_method(std::string_view name);

ReadResult<std::vector<Choice>> read_choice_list(const BufferedValue& v);
ReadResult<std::vector<DragItem>> read_drag_item_list(const BufferedValue& v);
ReadResult<std::vector<Pair>> read_pair_list(const BufferedValue& v);
ReadResult<std::vector<Rung>> read_rung_list(const BufferedValue& v);

std::string_view grading_method_name(GradingMethod m);

// Writers: one object at the writer's current depth, keys in declaration order.
WriteResult write_version(JsonWriter& w, const Version& v);
WriteResult write_choice(JsonWriter& w, const Choice& c);
WriteResult write_choice(JsonWriter& w, const DragItem& c);
WriteResult write_pair(JsonWriter& w, const Pair& p);
WriteResult write_rung(JsonWriter& w, const Rung& r);
WriteResult write_grading(JsonWriter& w, const Grading& g);
// The "method" entry of a grading.
WriteResult write_grading_method(JsonWriter& w, std::string_view key, GradingMethod m);

WriteResult write_version_field(JsonWriter& w, std::string_view key, const Version& v);
WriteResult write_choices_field(JsonWriter& w, std::string_view key, std::span<const Choice> choices);
WriteResult write_choices_field(JsonWriter& w, std::string_view key, std::span<const DragItem> items);
WriteResult write_pairs_field(JsonWriter& w, std::string_view key, std::span<const Pair> pairs);
WriteResult write_rungs_field(JsonWriter& w, std::string_view key, std::span<const Rung> rungs);
WriteResult write_grading_field(JsonWriter& w, std::string_view key, const Grading& g);

}  // namespace tessaloom
