/*
 * Reads and writes a whole Lesson document with its steps and signals. As in the other record
 * files, RecordSpec tables drive the readers for Lesson, Step and Signal. Nested blocks and
 * concepts go through the kind wrappers to their own readers. The writers are written by hand in
 * table order and leave out optional fields that are empty. read_lesson_text checks the UTF-8 of
 * the text, reads one lesson and then calls finish on the reader, and to_pretty_json writes a
 * lesson into a string.
 */
#include "schema/lesson.h"

#include <array>

#include "schema/block_kinds.h"
#include "schema/text_utf8.h"

namespace tessaloom {

namespace kind {
// These wrappers route nested block, concept, step and signal fields through the public reader
// overloads.
TESSALOOM_READER_KIND(BlockValue, Block, read_block);
TESSALOOM_READER_KIND(ConceptRecord, Concept, read_concept);
TESSALOOM_READER_KIND(StepRecord, Step, read_step);
TESSALOOM_READER_KIND(SignalRecord, Signal, read_signal);
}  // namespace kind

// The order must match the AdvanceOn enumerators. advance_on_name indexes this array by the cast
// value, and match_advance_on casts the found index back.
template <>
struct EnumSpec<AdvanceOn> {
    static constexpr std::array<std::string_view, 3> names = {"submit", "auto", "manual"};
};

// The same positional pairing holds for SignalType: "boolean" is index 2.
template <>
struct EnumSpec<SignalType> {
    static constexpr std::array<std::string_view, 4> names = {"number", "string", "boolean", "object"};
};

// The table does not check init against type, so a signal declared "number" may carry any JSON
// value as its init.
template <>
struct RecordSpec<Signal> {
    static constexpr std::string_view name = "Signal";
    static constexpr std::array fields = {
        field<&Signal::type, kind::Enum<SignalType>>("type"),
        field<&Signal::init, kind::AnyJson>("init"),
    };
};

// The member is concept_ but its key is "concept". title, advance_on and concept may be absent.
template <>
struct RecordSpec<Step> {
    static constexpr std::string_view name = "Step";
    static constexpr std::array fields = {
        field<&Step::id, kind::String>("id"),
        optional_field<&Step::title, kind::String>("title"),
        field<&Step::blocks, kind::List<kind::BlockValue>>("blocks"),
        optional_field<&Step::advance_on, kind::Enum<AdvanceOn>>("advance_on"),
        optional_field<&Step::concept_, kind::ConceptRecord>("concept"),
    };
};

// signals is read as a map from each signal's name to its record. metadata keeps any JSON value
// when present.
template <>
struct RecordSpec<Lesson> {
    static constexpr std::string_view name = "Lesson";
    static constexpr std::array fields = {
        field<&Lesson::id, kind::String>("id"),
        field<&Lesson::schema_version, kind::VersionRecord>("schema_version"),
        field<&Lesson::title, kind::String>("title"),
        field<&Lesson::domain, kind::String>("domain"),
        field<&Lesson::objective_id, kind::String>("objective_id"),
        field<&Lesson::estimated_seconds, kind::U32>("estimated_seconds"),
        field<&Lesson::steps, kind::List<kind::StepRecord>>("steps"),
        field<&Lesson::signals, kind::Map<kind::SignalRecord>>("signals"),
        optional_field<&Lesson::metadata, kind::AnyJson>("metadata"),
    };
};

TESSALOOM_RECORD_READERS(Lesson, read_lesson)
TESSALOOM_RECORD_READERS(Step, read_step)
TESSALOOM_RECORD_READERS(Signal, read_signal)

ReadResult<Lesson> read_lesson_text(TextReader& r) { return read_lesson(r); }

// The UTF-8 check runs over the whole text before a TextReader is made, so no parsing happens on
// invalid input.
ReadResult<Lesson> read_lesson_text(std::string_view text) {
    if (!is_valid_utf8_text(text)) return read_failure("stream did not contain valid UTF-8");
    TextReader r(text);
    Lesson lesson = TRY(read_lesson(r));
    // finish runs only after a successful read. If it fails, the whole call fails even though a
    // lesson was read.
    TRY(r.finish());
    return lesson;
}

ReadResult<AdvanceOn> read_advance_on(TextReader& r) { return kind::Enum<AdvanceOn>::read(r); }
ReadResult<AdvanceOn> read_advance_on(const JsonValue& v) { return kind::Enum<AdvanceOn>::read(v); }
ReadResult<SignalType> read_signal_type(TextReader& r) { return kind::Enum<SignalType>::read(r); }
ReadResult<SignalType> read_signal_type(const JsonValue& v) { return kind::Enum<SignalType>::read(v); }

// match_variant returns the index in names, and the cast relies on that order.
ReadResult<AdvanceOn> match_advance_on(std::string_view name) {
    return static_cast<AdvanceOn>(
        TRY(match_variant(name, std::span<const std::string_view>(EnumSpec<AdvanceOn>::names))));
}
ReadResult<SignalType> match_signal_type(std::string_view name) {
    return static_cast<SignalType>(
        TRY(match_variant(name, std::span<const std::string_view>(EnumSpec<SignalType>::names))));
}

// Each step is read with the Step record reader, and each block in turn with read_block.
ReadResult<std::vector<Step>> read_steps(TextReader& r) { return kind::List<kind::StepRecord>::read(r); }
ReadResult<std::vector<Step>> read_steps(const JsonValue& v) { return kind::List<kind::StepRecord>::read(v); }
ReadResult<std::vector<Block>> read_blocks(TextReader& r) { return kind::List<kind::BlockValue>::read(r); }
ReadResult<std::vector<Block>> read_blocks(const JsonValue& v) { return kind::List<kind::BlockValue>::read(v); }
ReadResult<std::map<std::string, Signal, std::less<>>> read_signals(TextReader& r) {
    return kind::Map<kind::SignalRecord>::read(r);
}
ReadResult<std::map<std::string, Signal, std::less<>>> read_signals(const JsonValue& v) {
    return kind::Map<kind::SignalRecord>::read(v);
}
ReadResult<std::optional<AdvanceOn>> read_optional_advance_on(TextReader& r) {
    return kind::Optional<kind::Enum<AdvanceOn>>::read(r);
}
ReadResult<std::optional<AdvanceOn>> read_optional_advance_on(const JsonValue& v) {
    return kind::Optional<kind::Enum<AdvanceOn>>::read(v);
}

ReadResult<std::size_t> match_lesson_key(std::string_view k) { return match_record_key<Lesson>(k); }
ReadResult<std::size_t> match_step_key(std::string_view k) { return match_record_key<Step>(k); }

// Neither name function checks its range. The value must be a declared enumerator, or the index
// runs past the array.
std::string_view advance_on_name(AdvanceOn a) { return EnumSpec<AdvanceOn>::names[static_cast<std::size_t>(a)]; }
std::string_view signal_type_name(SignalType t) { return EnumSpec<SignalType>::names[static_cast<std::size_t>(t)]; }

WriteResult write_signal_type_field(JsonWriter& w, std::string_view key, SignalType t) {
    return write_string_field(w, key, signal_type_name(t));
}

// An empty optional writes null. write_step calls this only when advance_on is set.
WriteResult write_advance_on_field(JsonWriter& w, std::string_view key, const std::optional<AdvanceOn>& a) {
    TRY(w.key(key));
    if (!a) return w.null_value();
    return w.string_value(advance_on_name(*a));
}

// Writes type then init, in the table's order, so the output reads back with the same reader.
WriteResult write_signal(JsonWriter& w, const Signal& s) {
    TRY(w.begin_object());
    TRY(write_signal_type_field(w, "type", s.type));
    TRY(write_json_value_field(w, "init", s.init));
    return w.end_object();
}

// write_block is passed in as the writer for each element.
WriteResult write_blocks_field(JsonWriter& w, std::string_view key, const std::vector<Block>& blocks) {
    return write_list_field(w, key, blocks, write_block);
}

// The optional title, advance_on and concept are left out when empty instead of written as null.
// The required id and blocks are always written.
WriteResult write_step(JsonWriter& w, const Step& s) {
    TRY(w.begin_object());
    TRY(write_string_field(w, "id", s.id));
    if (s.title) TRY(write_optional_string_field(w, "title", s.title));
    TRY(write_blocks_field(w, "blocks", s.blocks));
    if (s.advance_on) TRY(write_advance_on_field(w, "advance_on", s.advance_on));
    if (s.concept_) TRY(write_concept_field(w, "concept", s.concept_));
    return w.end_object();
}

WriteResult write_steps_field(JsonWriter& w, std::string_view key, const std::vector<Step>& steps) {
    return write_list_field(w, key, steps, write_step);
}

// write_signal is passed in as the writer for each map value.
WriteResult write_signals_field(JsonWriter& w, std::string_view key,
                                const std::map<std::string, Signal, std::less<>>& signals) {
    return write_map_field(w, key, signals, write_signal);
}

// Keys go out in the table's order. metadata is the only field here that is skipped when empty.
WriteResult write_lesson(JsonWriter& w, const Lesson& l) {
    TRY(w.begin_object());
    TRY(write_string_field(w, "id", l.id));
    TRY(write_version_field(w, "schema_version", l.schema_version));
    TRY(write_string_field(w, "title", l.title));
    TRY(write_string_field(w, "domain", l.domain));
    TRY(write_string_field(w, "objective_id", l.objective_id));
    TRY(write_u32_field(w, "estimated_seconds", l.estimated_seconds));
    TRY(write_steps_field(w, "steps", l.steps));
    TRY(write_signals_field(w, "signals", l.signals));
    if (l.metadata) TRY(write_metadata_field(w, "metadata", l.metadata));
    return w.end_object();
}

// The JsonWriter appends through a sink over out, so out holds the whole document once
// write_lesson returns.
std::string to_pretty_json(const Lesson& l) {
    std::string out;
    JsonWriter w(string_sink(out));
    // A string sink cannot fail.
    (void)write_lesson(w, l);
    return out;
}

}  // namespace tessaloom
