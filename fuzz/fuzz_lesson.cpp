#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "schema/schema.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tessaloom;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto lesson = read_lesson_text(text);
    if (!lesson) return 0;
    const std::string written = to_pretty_json(*lesson);
    auto again = read_lesson_text(written);
    if (!again || !(*again == *lesson) || to_pretty_json(*again) != written) std::abort();
    // Whatever the text path accepts, the value path accepts with the same
    // result: it is only more lenient (repeated keys, enum shapes), never
    // stricter. This also holds the unbuffered block reading to the buffered one.
    auto value = read_json_value(text);
    if (!value) std::abort();
    auto from_value = read_lesson(*value);
    if (!from_value || !(*from_value == *lesson)) std::abort();
    return 0;
}
