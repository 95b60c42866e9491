#include "shell/bridge_document.h"

#include <cstdio>

#include "ui/runtime.h"

namespace tessaloom::shell {

void BridgeDocument::apply(std::span<const ui::Edit> edits) {
    if (edits.empty()) return;
    mirror_.apply(edits);
    window_.send_edits(ui::edits_to_json(edits));
}

void BridgeDocument::deliver(std::string_view event_json) {
    if (rt_ == nullptr) return;
    // The field values the page reports are what it shows, whatever the
    // runtime makes of the event.
    if (auto e = ui::parse_page_event(event_json)) mirror_.note_event(*e);
    if (auto r = rt_->dispatch_event_json(event_json); !r) {
        std::fprintf(stderr, "tessaloom: page event ignored: %s\n", r.error().c_str());
    }
}

void BridgeDocument::rebuild() {
    const auto edits = mirror_.replay();
    if (!edits.empty()) window_.send_edits(ui::edits_to_json(edits));
}

}  // namespace tessaloom::shell
