#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "ui/document.h"
#include "ui/event.h"

namespace {

bool valid_utf8(std::string_view s) {
    try {
        (void)nlohmann::json(std::string(s)).dump();  // throws on ill-formed UTF-8
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

}  // namespace

// Reading a page message never crashes, and every message that reads writes a
// text that reads back to the same event. The same bytes as an edit's text
// always give a well-formed JSON batch whose text is the input when that was
// UTF-8.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tessaloom::ui;
    std::string_view in(reinterpret_cast<const char*>(data), size);
    auto e = parse_page_event(in);
    if (e) {
        auto again = parse_page_event(page_event_to_json(*e));
        if (!again || again->id != e->id || again->target != e->target || again->type != e->type ||
            again->value != e->value || again->checked != e->checked || again->key != e->key ||
            again->detail != e->detail || again->ctrl != e->ctrl || again->shift != e->shift || again->alt != e->alt ||
            again->meta != e->meta)
            std::abort();
    }
    std::vector<Edit> edits{{.op = Edit::Op::Text, .id = 1, .value = std::string(in)}};
    auto batch = nlohmann::json::parse(edits_to_json(edits), nullptr, false);
    if (batch.is_discarded() || !batch.is_array() || batch.size() != 1) std::abort();
    const auto& text = batch[0]["text"].get_ref<const std::string&>();
    if (!valid_utf8(text)) std::abort();
    if (valid_utf8(in) && text != in) std::abort();
    return 0;
}
