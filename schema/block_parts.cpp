/*
 * Describes the small records that block payloads are built from, and the GradingMethod names.
 * Reading is declarative: each RecordSpec lists a record's keys with their field kinds, and each
 * TESSALOOM_RECORD_READERS line names the reader that block_kinds.h registers as that record's
 * field kind. Writing is done by hand, one function per record, with the keys in the spec's order.
 * A change to a field must therefore be made in both places.
 */
#include "schema/block_parts.h"

#include <array>

#include "schema/content_kinds.h"

namespace tessaloom {

template <>
struct EnumSpec<GradingMethod> {
    // Indexed by GradingMethod's value both for writing, in grading_method_name, and for reading,
    // where a matched index is cast back, so the order must follow the enum.
    static constexpr std::array<std::string_view, 2> names = {"symbolic", "numeric"};
};

template <>
struct RecordSpec<Version> {
    static constexpr std::string_view name = "Version";
    static constexpr std::array fields = {
        field<&Version::major, kind::U32>("major"),
        field<&Version::minor, kind::U32>("minor"),
    };
};

template <>
struct RecordSpec<Choice> {
    static constexpr std::string_view name = "Choice";
    static constexpr std::array fields = {
        field<&Choice::id, kind::String>("id"),
        field<&Choice::text, kind::String>("text"),
    };
};

template <>
struct RecordSpec<DragItem> {
    static constexpr std::string_view name = "DragItem";
    static constexpr std::array fields = {
        field<&DragItem::id, kind::String>("id"),
        field<&DragItem::text, kind::String>("text"),
    };
};

template <>
struct RecordSpec<Pair> {
    static constexpr std::string_view name = "Pair";
    static constexpr std::array fields = {
        field<&Pair::left, kind::String>("left"),
        field<&Pair::right, kind::String>("right"),
    };
};

template <>
struct RecordSpec<Rung> {
    static constexpr std::string_view name = "Rung";
    static constexpr std::array fields = {
        field<&Rung::level, kind::U32>("level"),
        field<&Rung::text, kind::String>("text"),
    };
};

template <>
struct RecordSpec<Grading> {
    static constexpr std::string_view name = "Grading";
    // tolerance may be absent; write_grading also writes it only when set, so a record without one
    // reads back unchanged.
    static constexpr std::array fields = {
        field<&Grading::method, kind::Enum<GradingMethod>>("method"),
        optional_field<&Grading::tolerance, kind::F64>("tolerance"),
    };
};

TESSALOOM_RECORD_READERS(Version, read_version)
TESSALOOM_RECORD_READERS(Choice, read_choice)
TESSALOOM_RECORD_READERS(DragItem, read_drag_item)
TESSALOOM_RECORD_READERS(Pair, read_pair)
TESSALOOM_RECORD_READERS(Rung, read_rung)
TESSALOOM_RECORD_READERS(Grading, read_grading)

ReadResult<GradingMethod> read_grading_method(TextReader& r) { return kind::Enum<GradingMethod>::read(r); }
ReadResult<GradingMethod> read_grading_method(const JsonValue& v) { return kind::Enum<GradingMethod>::read(v); }
ReadResult<GradingMethod> read_grading_method(const BufferedValue& v) { return kind::Enum<GradingMethod>::read(v); }
// The index matched among the two names becomes the GradingMethod.
ReadResult<GradingMethod> match_grading_method(std::string_view name) {
    return static_cast<GradingMethod>(
        TRY(match_variant(name, std::span<const std::string_view>(EnumSpec<GradingMethod>::names))));
}

ReadResult<std::vector<Choice>> read_choice_list(const BufferedValue& v) {
    return kind::List<kind::Record<Choice>>::read(v);
}
ReadResult<std::vector<DragItem>> read_drag_item_list(const BufferedValue& v) {
    return kind::List<kind::Record<DragItem>>::read(v);
}
ReadResult<std::vector<Pair>> read_pair_list(const BufferedValue& v) { return kind::List<kind::Record<Pair>>::read(v); }
ReadResult<std::vector<Rung>> read_rung_list(const BufferedValue& v) { return kind::List<kind::Record<Rung>>::read(v); }

std::string_view grading_method_name(GradingMethod m) {
    // m indexes names directly, so it must be one of the two values that names covers.
    return EnumSpec<GradingMethod>::names[static_cast<std::size_t>(m)];
}

WriteResult write_version(JsonWriter& w, const Version& v) {
    // The keys go in the spec's order, major then minor, so written text reads back through the
    // Version spec.
    TRY(w.begin_object());
    TRY(write_u32_field(w, "major", v.major));
    TRY(write_u32_field(w, "minor", v.minor));
    return w.end_object();
}

namespace {
// Choice and DragItem share the id/text shape, so both write_choice overloads write through this
// one helper.
[[nodiscard]] WriteResult write_id_text(JsonWriter& w, const std::string& id, const std::string& text) {
    TRY(w.begin_object());
    TRY(write_string_field(w, "id", id));
    TRY(write_string_field(w, "text", text));
    return w.end_object();
}
}  // namespace

WriteResult write_choice(JsonWriter& w, const Choice& c) { return write_id_text(w, c.id, c.text); }
WriteResult write_choice(JsonWriter& w, const DragItem& c) { return write_id_text(w, c.id, c.text); }

WriteResult write_pair(JsonWriter& w, const Pair& p) {
    TRY(w.begin_object());
    TRY(write_string_field(w, "left", p.left));
    TRY(write_string_field(w, "right", p.right));
    return w.end_object();
}

WriteResult write_rung(JsonWriter& w, const Rung& r) {
    TRY(w.begin_object());
    TRY(write_u32_field(w, "level", r.level));
    TRY(write_string_field(w, "text", r.text));
    return w.end_object();
}

WriteResult write_grading_method(JsonWriter& w, std::string_view key, GradingMethod m) {
    return write_string_field(w, key, grading_method_name(m));
}

WriteResult write_grading(JsonWriter& w, const Grading& g) {
    TRY(w.begin_object());
    TRY(write_grading_method(w, "method", g.method));
    // Without a tolerance no key is written at all, which matches the optional_field in the spec.
    if (g.tolerance) TRY(write_optional_f64_field(w, "tolerance", g.tolerance));
    return w.end_object();
}

// The key is written first and then the object as its value, so the record sits as a named field
// of a payload.
WriteResult write_version_field(JsonWriter& w, std::string_view key, const Version& v) {
    TRY(w.key(key));
    return write_version(w, v);
}

// write_choice names two overloads, so a lambda fixes the Choice one; write_pair and write_rung
// are single functions and are passed directly.
WriteResult write_choices_field(JsonWriter& w, std::string_view key, std::span<const Choice> choices) {
    return write_list_field(w, key, choices, [](JsonWriter& w, const Choice& c) { return write_choice(w, c); });
}
// This overload is chosen by the span's element type and writes drag items as the same id/text
// objects as choices.
WriteResult write_choices_field(JsonWriter& w, std::string_view key, std::span<const DragItem> items) {
    return write_list_field(w, key, items, [](JsonWriter& w, const DragItem& c) { return write_choice(w, c); });
}
WriteResult write_pairs_field(JsonWriter& w, std::string_view key, std::span<const Pair> pairs) {
    return write_list_field(w, key, pairs, write_pair);
}
WriteResult write_rungs_field(JsonWriter& w, std::string_view key, std::span<const Rung> rungs) {
    return write_list_field(w, key, rungs, write_rung);
}
WriteResult write_grading_field(JsonWriter& w, std::string_view key, const Grading& g) {
    TRY(w.key(key));
    return write_grading(w, g);
}

}  // namespace tessaloom
