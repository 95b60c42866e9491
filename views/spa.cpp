/*
 * Builds the author page: the polish and motion sheets, the title bar, and the four collapsible
 * cards. Per-page state, made once by the hook, holds each card's open flag and the scope choices.
 * The same three scope signals go to both the scope card and the live card, so choices edited in
 * one are read by the other. Settings, the daemon link and status, the lesson document, the
 * dialogs and the save slot come from the props and are passed on as they are.
 */
#include "views/spa.h"

#include <cstdint>
#include <vector>

#include "views/section.h"
#include "views/sections/live.h"
#include "views/sections/preview.h"
#include "views/sections/setup.h"
#include "views/style_sheets.h"

namespace tessaloom::views {

// Six of the eleven kinds, so the scope card first reads "6/11".
const BlockTypeSet DEFAULT_BLOCK_TYPES = {
    "text", "multiple_choice", "flashcard", "slider_explore", "reveal_ladder", "math_display"};

namespace {

// The page fills the area below the window's header exactly (not the whole
// window's height, which would push its bottom out of sight): only the
// content area scrolls.
constexpr const char* kPageStyle =
    "font-family:-apple-system,BlinkMacSystemFont,'Segoe UI',sans-serif;"
    "height:100%;display:flex;flex-direction:column;background:#f8f9fa;";
constexpr const char* kTitleBarStyle =
    "background:#1a1a2e;color:white;padding:0.75rem 1.5rem;display:flex;align-items:center;gap:1rem;";
// flex:1 takes the height left under the title bar and overflow-y makes this area the one that
// scrolls, centred and at most 1200px wide.
constexpr const char* kContentStyle =
    "flex:1;overflow-y:auto;padding:1.5rem;max-width:1200px;margin:0 auto;width:100%;box-sizing:border-box;";

// Created on the page's first render; they live as long as the page.
struct PageState {
    // All four cards start open.
    Signal<bool> setup_open{true};
    Signal<bool> scope_open{true};
    Signal<bool> live_open{true};
    Signal<bool> preview_open{true};
    Signal<BlockTypeSet> enabled_block_types{DEFAULT_BLOCK_TYPES};
    // Starts at the range field's minimum.
    Signal<std::uint8_t> variants_per_concept{3};
    // Matches the first pedagogy choice, so its radio starts checked.
    Signal<std::string> pedagogy_style{"lumora"};
    // Starts empty; only the live card receives it.
    Signal<std::vector<std::string>> event_log{std::vector<std::string>()};
};

}  // namespace

Node SpaRoot(const SpaRootProps& p) {
    // The cards' props below take their signals from this state, which is how the scope and live
    // cards share the same three.
    const auto& s = use_hook<PageState>([] { return PageState(); });

    Node setup = component(SetupSection, SetupSectionProps{p.settings, p.settings_message});
    Node scope =
        component(ScopeSection, ScopeSectionProps{s.enabled_block_types, s.variants_per_concept, s.pedagogy_style});
    // The live card gets the scope choices next to the daemon, lesson and dialog props it needs to
    // send and to pick a folder.
    Node live = component(LiveSection,
                          LiveSectionProps{p.daemon_status,
                                           s.event_log,
                                           p.settings,
                                           s.enabled_block_types,
                                           s.variants_per_concept,
                                           s.pedagogy_style,
                                           p.daemon_link,
                                           p.lesson_json,
                                           p.dialogs,
                                           p.daemon_failure});
    // The preview reads the lesson document and offers its save action through the save slot.
    Node preview = component(PreviewSection, PreviewSectionProps{p.lesson_json, p.dialogs, p.save_command});

    // The sheets come before the page, polish first, so motion wins where rules are equally
    // specific.
    return fragment({
        el("style", {raw_html(std::string(POLISH_STYLE_SHEET))}),
        el("style", {raw_html(std::string(MOTION_STYLE_SHEET))}),
        el("div",
           {style(kPageStyle)},
           {
               el("div",
                  {style(kTitleBarStyle)},
                  {
                      el("span", {style("font-size:1.25rem;font-weight:700;")}, {"🎓 Nerolith Bài Học"}),
                      el("span",
                         {style("color:#adb5bd;font-size:13px;")},
                         {"Công cụ tạo bài học tương tác chuẩn Lumora"}),
                  }),
               el("div",
                  {style(kContentStyle)},
                  {
                      component(Section, SectionProps{"setup", "⚙️ Cấu hình Mô hình", s.setup_open, setup}),
                      component(Section, SectionProps{"scope", "🎯 Phạm vi & Phương pháp", s.scope_open, scope}),
                      component(Section, SectionProps{"live", "📡 Tạo bài học Trực tiếp", s.live_open, live}),
                      component(Section, SectionProps{"preview", "👁️ Xem trước", s.preview_open, preview}),
                  }),
           }),
    });
}

}  // namespace tessaloom::views
