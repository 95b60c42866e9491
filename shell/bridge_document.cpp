#include "shell/bridge_document.h"

#include <cstdio>

#include "ui/runtime.h"

namespace tessaloom::shell {

void BridgeDocument::apply(std::span<const ui::Edit> edits) {
  if (edits.empty()) return;
  window_.send_edits(ui::edits_to_json(edits));
}

void BridgeDocument::deliver(std::string_view event_json) {
  if (rt_ == nullptr) return;
  if (auto r = rt_->dispatch_event_json(event_json); !r) {
    std::fprintf(stderr, "tessaloom: page event ignored: %s\n", r.error().c_str());
  }
}

}  // namespace tessaloom::shell
