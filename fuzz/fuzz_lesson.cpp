#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "schema/schema.h"
#include "schema/text_utf8.h"

namespace {

using namespace tessaloom;

// The two-pass block reading (scan for the tag while buffering, then the
// payload from the buffer), which read_block's unbuffered reading of
// tag-first blocks must match exactly.
ReadResult<Block> scanned_then_buffered(TextReader& r) {
    auto tagged =
        TRY(read_tagged(r, "type", "internally tagged enum Block", [](TextReader& r) -> ReadResult<BlockKind> {
            return static_cast<BlockKind>(TRY(read_variant(r, std::span<const std::string_view>(kBlockTags))));
        }));
    return read_block_payload(tagged.tag, tagged.payload);
}

void check_block_reading(std::string_view text) {
    TextReader direct(text), scanned(text);
    auto a = read_block(direct);
    auto b = scanned_then_buffered(scanned);
    if (a.has_value() != b.has_value()) std::abort();
    if (a ? !(*a == *b) : !(a.error() == b.error())) std::abort();
    if (direct.offset() != scanned.offset()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // The word-at-a-time check of whole texts agrees with the plain one.
    const bool utf8 = is_valid_utf8(text);
    if (is_valid_utf8_text(text) != utf8) std::abort();
    if (utf8) check_block_reading(text);
    auto lesson = read_lesson_text(text);
    if (!lesson) return 0;
    const std::string written = to_pretty_json(*lesson);
    auto again = read_lesson_text(written);
    if (!again || !(*again == *lesson) || to_pretty_json(*again) != written) std::abort();
    // Whatever the text path accepts, the value path accepts with the same
    // result: it is only more lenient (repeated keys, enum shapes), never
    // stricter.
    auto value = read_json_value(text);
    if (!value) std::abort();
    auto from_value = read_lesson(*value);
    if (!from_value || !(*from_value == *lesson)) std::abort();
    return 0;
}
