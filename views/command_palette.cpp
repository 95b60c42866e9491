/*
 * Renders the command palette overlay while its open signal is true, and nothing while it is
 * false. The typed query lives in a local signal and is lowered before matching. Rows are the
 * commands that command_visible accepts, in the order of kAllPaletteCommands, and each is keyed by
 * its label. Running a command, or clicking the backdrop, closes the palette and clears the query.
 * The parent's callback does the actual work.
 */
#include "views/command_palette.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "settings/unicode_lower.h"

namespace tessaloom::views {

using namespace ui;

// The empty string is returned only for a value outside the enumerators.
std::string_view label(PaletteCommand command) {
    switch (command) {
    case PaletteCommand::SwitchToAuthor:
        return "Chuyển sang chế độ Tác giả";
    case PaletteCommand::SwitchToLearner:
        return "Chuyển sang chế độ Học viên";
    case PaletteCommand::SaveLesson:
        return "Lưu bài học";
    case PaletteCommand::OpenLibrary:
        return "Mở thư viện bài học";
    }
    return "";
}

// Only the label is lowered here; the caller must pass a query that is already lowered. A
// non-empty query that matches nothing hides every row.
bool command_visible(PaletteCommand command, Mode mode, std::string_view lowered_query) {
    if (command == PaletteCommand::SwitchToAuthor && mode == Mode::Author) return false;
    if (command == PaletteCommand::SwitchToLearner && mode == Mode::Learner) return false;
    if (lowered_query.empty()) return true;
    return unicode_lower(label(command)).find(lowered_query) != std::string::npos;
}

Node CommandPalette(const CommandPaletteProps& p) {
    // Called before the early return, so it runs on every render. The query text survives while
    // the palette is closed.
    auto query = use_signal(std::string());
    if (!p.palette_open()) return none();

    const Mode mode = p.mode();
    const std::string lowered = unicode_lower(query());
    auto palette_open = p.palette_open;
    auto on_command = p.on_command;

    std::vector<PaletteCommand> shown;
    // copy_if keeps the order of kAllPaletteCommands.
    std::ranges::copy_if(kAllPaletteCommands, std::back_inserter(shown), [&](PaletteCommand c) {
        return command_visible(c, mode, lowered);
    });
    // The key is the label, which differs for each command, so the diff can match rows while the
    // filter changes.
    auto row = [&](PaletteCommand c) {
        return el("button",
                  {key(std::string(label(c))),
                   style("width:100%;text-align:left;padding:0.75rem 1rem;border:none;background:transparent;"
                         "cursor:pointer;font-size:0.95rem;border-bottom:1px solid #f1f3f5;"),
                   on_click([c, on_command, palette_open, query] {
                       // The command runs first, then the palette closes and the query is cleared
                       // for the next opening.
                       on_command(c);
                       palette_open.set(false);
                       query.set(std::string());
                   })},
                  {std::string(label(c))});
    };
    Node list_body =
        shown.empty()
            ? el("div", {style("padding:1rem;color:#6c757d;text-align:center;")}, {"Không tìm thấy lệnh phù hợp"})
            : fragment(each(shown, row));

    // A click on the backdrop closes the palette. The panel's empty handler stops propagation, so
    // clicks inside the panel never reach the backdrop.
    return el(
        "div",
        {id("command-palette-backdrop"),
         style("position:fixed;inset:0;background:rgba(0,0,0,0.5);z-index:100;display:flex;align-items:flex-start;"
               "justify-content:center;padding-top:20vh;"),
         on_click([palette_open, query] {
             palette_open.set(false);
             query.set(std::string());
         })},
        {el("div",
            {id("command-palette-panel"),
             style("background:white;border-radius:8px;width:480px;max-width:90vw;"
                   "box-shadow:0 20px 60px rgba(0,0,0,0.3);overflow:hidden;"),
             on_click([] {}, kStopPropagation)},
            {
                el("input",
                   {id("command-palette-input"),
                    attr("type", "text"),
                    attr("placeholder", "Nhập lệnh…"),
                    value(query()),
                    autofocus(),
                    style("width:100%;padding:1rem;border:none;border-bottom:1px solid #dee2e6;"
                          "font-size:1rem;outline:none;box-sizing:border-box;"),
                    on_input([query](std::string v) { query.set(std::move(v)); })}),
                el("div", {style("max-height:320px;overflow-y:auto;")}, {std::move(list_body)}),
            })});
}

}  // namespace tessaloom::views
