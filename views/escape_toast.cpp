/*
 * Renders the fixed notice shown while leaving the learner mode is blocked. It has one button that
 * calls `on_abandon` and one that calls `on_close`. It keeps no state: the closures copy the
 * props' callbacks, and the parent decides what each action does and when the notice appears.
 */
#include "views/escape_toast.h"

namespace tessaloom::views {

using namespace ui;

Node EscapeToast(const EscapeToastProps& p) {
    auto on_abandon = p.on_abandon;
    auto on_close = p.on_close;
    return el(
        "div",
        {id("escape-toast"),
         style("position:fixed;bottom:1.5rem;left:50%;transform:translateX(-50%);background:#343a40;color:white;"
               "padding:0.75rem 1.25rem;border-radius:8px;display:flex;align-items:center;gap:1rem;z-index:50;"
               "box-shadow:0 4px 16px rgba(0,0,0,0.3);")},
        {
            el("span", {}, {"Bạn đang có câu trả lời chưa hoàn thành."}),
            el("button",
               {id("escape-toast-abandon"),
                style("background:#e03131;color:white;border:none;padding:0.35rem "
                      "0.85rem;border-radius:4px;cursor:pointer;font-weight:600;"),
                on_click([on_abandon] { on_abandon(); })},
               {"Bỏ qua câu trả lời & chỉnh sửa"}),
            el("button",
               {style(
                    "background:transparent;color:#adb5bd;border:none;padding:0.35rem;cursor:pointer;font-size:1.1rem;"),
                on_click([on_close] { on_close(); })},
               {"✕"}),
        });
}

}  // namespace tessaloom::views
