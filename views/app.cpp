/*
 * Runs the top-level window: the mode, the overlays and the keyboard shortcuts. A shared AppState,
 * made on the first render, owns the signals. Every handler, whether a key press, a palette
 * command or a header tab, goes through its const methods. Mode changes first ask
 * gate_mode_switch: Blocked shows the escape toast, and Allowed switches and hides it. App reads
 * the mode, toast and library signals while rendering, so changing them re-renders it and adds or
 * removes the matching children.
 */
#include "views/app.h"

#include "platform/home.h"
#include "platform/uuid.h"
#include "session/lesson_file.h"
#include "session/lesson_session.h"
#include "views/escape_toast.h"
#include "views/gate_mode_switch.h"
#include "views/header.h"
#include "views/library/library_overlay.h"
#include "views/spa.h"
#include "settings/unicode_lower.h"

namespace tessaloom::views {

using namespace ui;

// Escape counts whatever modifiers are held. Letters are lowered first, so Ctrl with "K" still
// toggles the palette. Named keys such as "Enter" are longer than one byte after lowering and give
// None, as does any non-ASCII letter.
KeyAction key_action(std::string_view key, bool ctrl, bool alt) {
    if (key == "Escape") return KeyAction::Escape;
    if (!ctrl || alt) return KeyAction::None;
    const std::string lowered = unicode_lower(key);
    if (lowered.size() != 1) return KeyAction::None;
    switch (lowered[0]) {
    case 'e':
        return KeyAction::SwitchToAuthor;
    case 'l':
        return KeyAction::SwitchToLearner;
    case 'k':
        return KeyAction::TogglePalette;
    case 'o':
        return KeyAction::OpenLibrary;
    case 's':
        return KeyAction::Save;
    default:
        return KeyAction::None;
    }
}

std::filesystem::path lessons_folder() { return home_folder() / ".tessaloom" / "lessons"; }

namespace {

// A full-height column: the header, then a main area that fills the remaining height.
constexpr const char* kAppStyle =
    "font-family:-apple-system,BlinkMacSystemFont,'Segoe UI',sans-serif;"
    "height:100vh;display:flex;flex-direction:column;background:#f8f9fa;";
constexpr const char* kMainArea = "flex:1;overflow:hidden;";

// App's own state, created on its first render and kept for the whole run.
struct AppState {
    explicit AppState(LearnerSession learner) : learner_session(std::move(learner)) {}

    // The app always starts in the author mode.
    ui::Signal<Mode> mode{Mode::Author};
    ui::Signal<LearnerSession> learner_session;
    ui::Signal<LessonGenerationState> generation_state{GenerationReady{}};
    ui::Signal<bool> palette_open{false};
    ui::Signal<bool> toast_open{false};
    ui::Signal<bool> library_open{false};
    // Filled by the player while it shows a lesson.
    std::shared_ptr<SaveCommandSlot> save_command = std::make_shared<SaveCommandSlot>();

    // Ctrl+S and the palette's save command do what the player's save button
    // does, while there is one on screen; elsewhere nothing.
    void save_lesson() const {
        // A copy: the save may empty the slot while it runs.
        if (auto run = save_command->run) run();
    }

    // Only the generation state of the current lesson is real in this file; the lesson itself is a
    // fresh empty one. For the checks shown in gate_mode_switch, that state is all an
    // Author-to-Learner switch looks at. peek() reads without subscribing anything to these
    // signals.
    void switch_mode(Mode target) const {
        LessonFile file;
        file.schema_version = std::string(kFormatTag);
        file.lesson = new_lesson_session(Lesson{});
        file.generation_state = generation_state.peek();
        const Mode current = mode.peek();
        const LearnerSession learner = learner_session.peek();
        const ModeSwitchDecision decision = gate_mode_switch(current, target, file, learner);
        if (std::holds_alternative<Allowed>(decision)) {
            mode.set(target);
            toast_open.set(false);
        } else if (std::holds_alternative<Blocked>(decision)) {
            toast_open.set(true);
        }
        // Denied: nothing at all, the reason is neither shown nor logged.
    }

    // Goes straight to the author mode without asking the gate. This is the toast's way out once
    // the unfinished answer has been dropped.
    void abandon_answer() const {
        learner_session.with_mut([](LearnerSession& s) { drop_unfinished_answer(s); });
        mode.set(Mode::Author);
        toast_open.set(false);
    }

    void run_palette_command(PaletteCommand command) const {
        switch (command) {
        case PaletteCommand::SwitchToAuthor:
            switch_mode(Mode::Author);
            break;
        case PaletteCommand::SwitchToLearner:
            switch_mode(Mode::Learner);
            break;
        case PaletteCommand::SaveLesson:
            save_lesson();
            break;
        case PaletteCommand::OpenLibrary:
            library_open.set(true);
            break;
        }
    }

    // Escape closes one layer per press: the library first, and the palette only when the library
    // is already closed. With neither open, it does nothing.
    void on_keydown(const Event& e) const {
        switch (key_action(e.key, e.ctrl, e.alt)) {
        case KeyAction::Escape:
            if (library_open.peek()) {
                library_open.set(false);
            } else if (palette_open.peek()) {
                palette_open.set(false);
            }
            break;
        case KeyAction::SwitchToAuthor:
            switch_mode(Mode::Author);
            break;
        case KeyAction::SwitchToLearner:
            switch_mode(Mode::Learner);
            break;
        case KeyAction::TogglePalette:
            // peek() reads the current value inside the handler without subscribing to the signal.
            palette_open.set(!palette_open.peek());
            break;
        case KeyAction::OpenLibrary:
            // Already open: leave it, so the folder is not scanned again.
            if (!library_open.peek()) library_open.set(true);
            break;
        case KeyAction::Save:
            save_lesson();
            break;
        case KeyAction::None:
            break;
        }
    }
};

}  // namespace

// The factory runs only on the first render, so `p.learner_session` is read just once. Later props
// do not replace the session App already holds.
Node App(const AppProps& p) {
    auto& st = use_hook<std::shared_ptr<AppState>>([&] {
        return std::make_shared<AppState>(p.learner_session ? *p.learner_session : new_learner_session(new_uuid_v7()));
    });
    // A const view for the closures below; AppState's methods are const because they only call
    // through signal handles.
    std::shared_ptr<const AppState> s = st;

    // Each use_callback closure captures only the shared state, so it keeps working for the whole
    // run.
    auto on_switch = use_callback<void(Mode)>([s](Mode target) { s->switch_mode(target); });
    auto abandon_answer = use_callback<void()>([s] { s->abandon_answer(); });
    auto close_escape_toast = use_callback<void()>([s] { s->toast_open.set(false); });
    auto run_palette_command = use_callback<void(PaletteCommand)>([s](PaletteCommand c) { s->run_palette_command(c); });
    auto close_library = use_callback<void()>([s] { s->library_open.set(false); });

    // Reading the mode subscribes App. The author mode mounts SpaRoot with Root's handles and the
    // save slot the player fills; the learner mode shows a placeholder.
    const Mode mode = s->mode();
    Node main_area = mode == Mode::Author ? component(SpaRoot,
                                                      SpaRootProps{p.settings,
                                                                   p.settings_message,
                                                                   p.daemon_link,
                                                                   p.lesson_json,
                                                                   p.daemon_status,
                                                                   p.dialogs,
                                                                   s->save_command,
                                                                   p.daemon_failure})
                                          : el("div",
                                               {style("padding:2rem;text-align:center;color:#6c757d;")},
                                               {"Chế độ Học viên — đang tích hợp hoàn thiện (L4/L5)."});

    // The keydown handler sits on the root div. The palette is always mounted and returns nothing
    // while closed. The toast and the library exist only while their flags are set, so closing the
    // library unmounts it. lessons_folder() is worked out on each render.
    return el(
        "div",
        {style(kAppStyle), on_keydown([s](const Event& e) { s->on_keydown(e); })},
        {
            component(Header, HeaderProps{s->mode, on_switch}),
            when(s->toast_open(), component(EscapeToast, EscapeToastProps{abandon_answer, close_escape_toast})),
            el("div", {style(kMainArea)}, {std::move(main_area)}),
            component(CommandPalette, CommandPaletteProps{s->palette_open, s->mode, run_palette_command}),
            when(s->library_open(), component(LibraryOverlay, LibraryOverlayProps{lessons_folder(), close_library})),
        });
}

}  // namespace tessaloom::views
