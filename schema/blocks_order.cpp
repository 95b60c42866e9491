/*
 * Registers the drag-order and slider-explore blocks with the generic record reader and writes
 * them back. Besides the shared kinds, it adds one local kind, TargetRange, which reads the
 * slider's target band as two floats and stores them as a std::pair. The tables fix field order
 * for key matching and for the array form. The writers follow that same order and write a
 * drag-order block's explanation only when it is set.
 */
#include "schema/blocks_order.h"

#include <array>

#include "schema/block_kinds.h"

namespace tessaloom {

namespace kind {
// The target band is held as a pair; the reading rules are those of a pair
// of floats.
struct TargetRange {
    using value_type = std::pair<double, double>;
    // This is templated on the input, so one read serves every input form that read_f64_pair
    // accepts. An input of [0.25, 0.75] gives a = {0.25, 0.75} and the pair (0.25, 0.75). An error
    // from read_f64_pair returns before the pair is built.
    template <class In>
    static ReadResult<value_type> read(In& in) {
        std::array<double, 2> a = TRY(read_f64_pair(in));
        return value_type{a[0], a[1]};
    }
};
}  // namespace kind

template <>
struct RecordSpec<DragOrderBlock> {
    static constexpr std::string_view name = "DragOrderBlock";
    // correct_order is a list of strings kept apart from items, and nothing here checks it against
    // the item ids.
    static constexpr std::array fields = {
        field<&DragOrderBlock::id, kind::String>("id"),
        field<&DragOrderBlock::version, kind::VersionRecord>("version"),
        field<&DragOrderBlock::prompt, kind::String>("prompt"),
        field<&DragOrderBlock::items, kind::List<kind::DragItemRecord>>("items"),
        field<&DragOrderBlock::correct_order, kind::List<kind::String>>("correct_order"),
        optional_field<&DragOrderBlock::explanation, kind::String>("explanation"),
    };
};

template <>
struct RecordSpec<SliderExploreBlock> {
    static constexpr std::string_view name = "SliderExploreBlock";
    static constexpr std::array fields = {
        field<&SliderExploreBlock::id, kind::String>("id"),
        field<&SliderExploreBlock::version, kind::VersionRecord>("version"),
        field<&SliderExploreBlock::prompt, kind::String>("prompt"),
        field<&SliderExploreBlock::min, kind::F64>("min"),
        field<&SliderExploreBlock::max, kind::F64>("max"),
        field<&SliderExploreBlock::step, kind::F64>("step"),
        field<&SliderExploreBlock::target_range, kind::TargetRange>("target_range"),
    };
};

ReadResult<DragOrderBlock> read_drag_order_block(const BufferedValue& p) { return read_record<DragOrderBlock>(p); }
ReadResult<SliderExploreBlock> read_slider_explore_block(const BufferedValue& p) {
    return read_record<SliderExploreBlock>(p);
}

ReadResult<std::size_t> match_drag_order_block_key(std::string_view k) { return match_record_key<DragOrderBlock>(k); }
ReadResult<std::size_t> match_slider_explore_block_key(std::string_view k) {
    return match_record_key<SliderExploreBlock>(k);
}

TESSALOOM_PAYLOAD_STREAM(DragOrderBlock, stream_drag_order_block_rest)
TESSALOOM_PAYLOAD_STREAM(SliderExploreBlock, stream_slider_explore_block_rest)

WriteResult write_drag_order_block_fields(JsonWriter& w, const DragOrderBlock& b) {
    TRY(write_string_field(w, "id", b.id));
    TRY(write_version_field(w, "version", b.version));
    TRY(write_string_field(w, "prompt", b.prompt));
    TRY(write_choices_field(w, "items", std::span<const DragItem>(b.items)));
    TRY(write_string_list_field(w, "correct_order", b.correct_order));
    if (b.explanation) TRY(write_optional_string_field(w, "explanation", b.explanation));
    return {};
}

WriteResult write_slider_explore_block_fields(JsonWriter& w, const SliderExploreBlock& b) {
    TRY(write_string_field(w, "id", b.id));
    TRY(write_version_field(w, "version", b.version));
    TRY(write_string_field(w, "prompt", b.prompt));
    TRY(write_f64_field(w, "min", b.min));
    TRY(write_f64_field(w, "max", b.max));
    TRY(write_f64_field(w, "step", b.step));
    // The pair is split back into its two values for write_target_range, first then second, so the
    // band (0.25, 0.75) is written in the order it was read.
    return write_target_range(w, "target_range", {b.target_range.first, b.target_range.second});
}

}  // namespace tessaloom
