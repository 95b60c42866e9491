#pragma once
// The page as the UI framework's Document: edit batches go to bridge.js as
// JSON, page events come back to the runtime.
#include "shell/web_window.h"
#include "ui/document.h"

namespace tessaloom::shell {

class BridgeDocument : public ui::Document {
 public:
  explicit BridgeDocument(WebWindow& window) : window_(window) {}
  void apply(std::span<const ui::Edit> edits) override;
  void attach(ui::Runtime& rt) override { rt_ = &rt; }
  // One message the bridge posted for the framework.
  void deliver(std::string_view event_json);

 private:
  WebWindow& window_;
  ui::Runtime* rt_ = nullptr;
};

}  // namespace tessaloom::shell
