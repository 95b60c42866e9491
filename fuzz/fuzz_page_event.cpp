#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ui/event.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tessaloom::ui;
    auto e = parse_page_event(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!e) return 0;
    auto again = parse_page_event(page_event_to_json(*e));
    if (!again || again->id != e->id || again->target != e->target || again->type != e->type ||
        again->value != e->value || again->checked != e->checked || again->key != e->key ||
        again->ctrl != e->ctrl || again->shift != e->shift || again->alt != e->alt || again->meta != e->meta)
        std::abort();
    return 0;
}
