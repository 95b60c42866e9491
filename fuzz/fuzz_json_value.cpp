/*
 * Fuzzes the JSON value reader: any accepted input that is valid UTF-8 must read back equal after
 * both the pretty and the compact writer, or the run aborts.
 */
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "schema/pretty_writer.h"
#include "schema/text_reader.h"
#include "platform/utf8.h"

using namespace tessaloom;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // Invalid UTF-8 must not crash the reader either, though callers refuse it.
    auto first = read_json_value(text);
    // Ill-formed text is still read, just not round-tripped.
    if (!first || !is_valid_utf8(text)) return 0;
    for (std::string written : {to_pretty_json(*first), to_compact_json(*first)}) {
        auto second = read_json_value(written);
        if (!second || !(*second == *first)) std::abort();
    }
    return 0;
}
