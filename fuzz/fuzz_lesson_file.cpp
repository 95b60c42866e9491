/*
 * Feeds one input to the slug, UUID, date-time and lesson-file parsers; the first two must merely
 * not crash, while parsed date-times and lesson files must round-trip through their writers.
 */
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/clock.h"
#include "platform/uuid.h"
#include "session/session.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)tessaloom::slugify(text);
    (void)tessaloom::parse_uuid(text);
    if (auto t = tessaloom::parse_rfc3339(text)) {
        // Whatever reads as a date-time writes to text that reads back the same.
        auto again = tessaloom::parse_rfc3339(tessaloom::format_rfc3339(*t));
        if (!again || *again != *t) std::abort();
    }
    auto file = tessaloom::parse_lesson_file(text);
    if (!file) {
        (void)tessaloom::to_string(file.error());
        return 0;
    }
    const std::string written = tessaloom::lesson_file_to_json(*file);
    auto back = tessaloom::parse_lesson_file(written);
    // Writing the reread file must give the same bytes, so the written form is a fixed point.
    if (!back || !(*back == *file) || tessaloom::lesson_file_to_json(*back) != written) std::abort();
    return 0;
}
