#pragma once
// The page as the UI framework's Document: edit batches go to bridge.js as
// JSON, page events come back to the runtime. A mirror of the page lets a
// fresh page be rebuilt when the web process dies.
#include "shell/page_mirror.h"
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
    // The page was loaded anew and is empty: sends it everything it showed.
    void rebuild();

private:
    WebWindow& window_;
    ui::Runtime* rt_ = nullptr;
    PageMirror mirror_;
};

}  // namespace tessaloom::shell
