#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ipc/generate_request.h"
#include "platform/utf8.h"
#include "schema/text_reader.h"
#include "settings/endpoint_settings.h"

using namespace tessaloom;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // Daemon output is decoded lossily: the result is always UTF-8 and
    // leaves valid text unchanged.
    std::string text = utf8_lossy(bytes);
    if (!is_valid_utf8(text)) std::abort();
    if (is_valid_utf8(bytes) && text != bytes) std::abort();

    // A settings file that reads is written and read back to the same record.
    if (auto s = read_settings_text(text)) {
        auto again = read_settings_text(settings_file_text(*s));
        if (!again || !(*again == *s)) std::abort();
    }

    // Any text survives the request line: one line, read back unchanged.
    GenerateRequest r;
    r.topic_slug = text;
    r.source_folder = std::string(trim_white_space(text));
    std::string line = request_line(r);
    if (line.find('\n') != std::string::npos) std::abort();
    auto back = read_json_value(line);
    if (!back || !back->find("topic_slug") || back->find("topic_slug")->as_string() != text) std::abort();
    return 0;
}
