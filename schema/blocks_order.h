#pragma once

#include <optional>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "schema/block_parts.h"
#include "schema/buffered_value.h"
#include "schema/pretty_writer.h"
#include "schema/read_error.h"

namespace tessaloom {

// Items the learner puts in order; correct_order lists item ids and is not
// checked against the items.
struct DragOrderBlock {
    std::string id;
    Version version;
    std::string prompt;
    std::vector<DragItem> items;
    std::vector<std::string> correct_order;
    std::optional<std::string> explanation;
    friend bool operator==(const DragOrderBlock&, const DragOrderBlock&) = default;
};

// A range control; the numbers are not related to one another by the format.
struct SliderExploreBlock {
    std::string id;
    Version version;
    std::string prompt;
    double min = 0.0;
    double max = 0.0;
    double step = 0.0;
    std::pair<double, double> target_range{0.0, 0.0};  // low end first
    friend bool operator==(const SliderExploreBlock&, const SliderExploreBlock&) = default;
};

// Payload readers: the buffered entries of a block (its "type" taken out)
// or the elements of its array form after the tag. Errors carry no
// position; the reader that holds the block adds it on the text path.
[[nodiscard]] ReadResult<DragOrderBlock> read_drag_order_block(const BufferedValue& payload);
[[nodiscard]] ReadResult<SliderExploreBlock> read_slider_explore_block(const BufferedValue& payload);

// Key matchers: the field's position in declaration order, or the
// unknown-field message with the record's key list.
[[nodiscard]] ReadResult<std::size_t> match_drag_order_block_key(std::string_view key);
[[nodiscard]] ReadResult<std::size_t> match_slider_explore_block_key(std::string_view key);

// The entries a block of this kind writes behind its "type" entry.
[[nodiscard]] WriteResult write_drag_order_block_fields(JsonWriter& w, const DragOrderBlock& b);
[[nodiscard]] WriteResult write_slider_explore_block_fields(JsonWriter& w, const SliderExploreBlock& b);

}  // namespace tessaloom
