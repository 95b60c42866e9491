/*
 * Mounts the lesson preview player on the in-memory document for component tests, and supplies
 * builders for small lessons. PlayerPage owns the lesson JSON signal and a save dialog that
 * records each request it gets and returns a preset path. Unless told otherwise, it swaps the
 * block dispatch for a probe whose buttons report right or wrong answers through the player's
 * callback. load serialises a Lesson into the signal, and every change and press settles the
 * scheduler, so reads always see the updated page. The accessors find parts of a shown lesson by
 * position.
 */
#pragma once
// The preview player on the in-memory document, with small lessons, a fake
// save dialog and a probe in place of the block dispatch that shows what the
// player hands on and answers through the player's callback.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "page.h"
#include "schema/lesson.h"
#include "schema/text_reader.h"
#include "tests/support/temp_home.h"
#include "views/sections/preview.h"

namespace tessaloom::views::testing {

// These are the labels of the two buttons the tests press: one dismisses the rule reminder, the
// other asks for the next variant.
inline constexpr const char* kDismiss = "Đã hiểu — thử lại →";
inline constexpr const char* kNextVariant = "Biến thể tiếp theo →";

// Runs `f` and returns what it printed on standard error.
template <class F>
std::string stderr_of(F&& f) {
    ::testing::internal::CaptureStderr();
    f();
    return ::testing::internal::GetCapturedStderr();
}

// The lesson goes through its pretty JSON text and is parsed back, so the player receives it the
// same way it would receive a loaded file. The dereference assumes the text parses.
inline JsonValue lesson_value(const Lesson& lesson) { return *read_json_value(to_pretty_json(lesson)); }

inline Block text_block(std::string id, std::string content = "Nội dung") {
    return tessaloom::TextBlock{std::move(id), Version{1, 0}, std::move(content)};
}

// A variant whose question is a text block with the id "{id}-q".
inline Rotation variant(std::string id, DifficultyVariant d = DifficultyVariant::Beginner) {
    // concept_id is left unset here; concept_of stamps it onto every rotation in the pool.
    Rotation r;
    r.question_block = text_block(id + "-q");
    r.id = std::move(id);
    r.difficulty_variant = d;
    r.surface_form = "x";
    return r;
}

// A mastery threshold of 1 means one right answer masters the concept.
inline Concept concept_of(std::string id, std::vector<Rotation> pool, std::string rule = "Quy tắc A",
                          std::vector<std::string> examples = {"ví dụ 1", "ví dụ 2"}) {
    Concept c;
    // The id is copied into the rule fields and the rotations before it is moved into c.id; moving
    // it first would leave those fields unset.
    c.rule_explanation.id = id + "-rule";
    c.rule_explanation.concept_id = id;
    c.rule_explanation.rule_statement = std::move(rule);
    c.rule_explanation.pattern_examples = std::move(examples);
    for (auto& r : pool) r.concept_id = id;
    c.id = std::move(id);
    c.name = "Khái niệm";
    c.rotation_pool = std::move(pool);
    c.mastery_threshold = 1;
    return c;
}

inline Step plain_step(std::string id, std::vector<Block> blocks, std::optional<std::string> title = std::nullopt) {
    Step s;
    s.id = std::move(id);
    s.title = std::move(title);
    s.blocks = std::move(blocks);
    return s;
}

inline Step concept_step(std::string id, Concept c, std::optional<std::string> title = std::nullopt) {
    // The step carries one placeholder text block alongside its concept.
    Step s = plain_step(std::move(id), {text_block("unused-first-block")}, std::move(title));
    s.concept_ = std::move(c);
    return s;
}

inline Lesson lesson_with(std::vector<Step> steps, std::string title = "Bài học thử", std::string id = "lesson-1") {
    Lesson l;
    l.id = std::move(id);
    l.schema_version = Version{1, 0};
    l.title = std::move(title);
    l.domain = "toán";
    l.objective_id = "obj";
    l.estimated_seconds = 60;
    l.steps = std::move(steps);
    return l;
}

inline std::string block_id(const Block& b) {
    // Every block payload type has an id member, so one generic lambda covers all the
    // alternatives.
    return std::visit([](const auto& payload) { return payload.id; }, b.payload);
}

// The probe shows which block the player passed on, and the rule statement or "(none)" when no
// rule came with it. Its two buttons answer through the player's callback, which each lambda holds
// in its own copy.
inline Node BlockProbe(const blocks::BlockDispatchProps& p) {
    auto on_answer = p.on_answer;
    return el("div",
              {id("probe")},
              {
                  el("span", {id("probe-block")}, {block_id(p.block)}),
                  el("span", {id("probe-rule")}, {p.rule ? p.rule->rule_statement : std::string("(none)")}),
                  el("button", {id("probe-right"), on_click([on_answer] { on_answer(true); })}, {"right"}),
                  el("button", {id("probe-wrong"), on_click([on_answer] { on_answer(false); })}, {"wrong"}),
              });
}

struct FakeSaveDialog {
    std::vector<SaveDialogRequest> asked;
    // When choose is empty, the fake behaves as if the user closed the dialog without choosing.
    std::optional<std::filesystem::path> choose;  // none: the user closes the dialog
};

struct PlayerPage : Page {
    tessaloom::testing::TempHome home;  // a save makes its lessons folder there
    ui::Signal<std::optional<JsonValue>> lesson_json{std::nullopt};
    // Shared, so the dialog's lambda keeps the fake alive while tests read asked and set choose.
    std::shared_ptr<FakeSaveDialog> fake = std::make_shared<FakeSaveDialog>();
    std::shared_ptr<SaveCommandSlot> save_command = std::make_shared<SaveCommandSlot>();

    // Pass false to keep the real block dispatch, so real question blocks are rendered.
    explicit PlayerPage(bool probe = true) {
        auto dialogs = std::make_shared<Dialogs>();
        dialogs->save_file = [f = fake](const SaveDialogRequest& r) {
            f->asked.push_back(r);
            return f->choose;
        };
        PreviewSectionProps props{lesson_json, dialogs, save_command};
        if (probe) props.block_view = BlockProbe;
        rt.mount(ui::component(PreviewSection, props));
        settle();
    }

    // Loading and clearing both settle, so the page shows the new lesson or the empty state before
    // any read.
    void load(const Lesson& l) { set(lesson_value(l)); }
    void set(std::optional<JsonValue> v) {
        lesson_json.set(std::move(v));
        settle();
    }
    void press(ui::NodeId n) {
        doc.click(n);
        settle();
    }
    void answer(bool right) { press(doc.get(right ? "probe-right" : "probe-wrong")); }
    void press_text(std::string_view label) { press(only(label)); }

    // The player section is the root's only mounted child.
    ui::NodeId section() const { return doc.children(ui::kRootId).front(); }
    std::string shown_text() const { return doc.text_content(section()); }
    std::string block() const { return has("probe-block") ? doc.text_content(doc.get("probe-block")) : "(no block)"; }
    std::string rule() const { return doc.text_content(doc.get("probe-rule")); }
    // The parts of a shown lesson, in order.
    ui::NodeId part(std::size_t i) const { return doc.children(section()).at(i); }
    // Part 3 is the progress row: its first child is the bar holding the fill, and its second
    // child is the counter text.
    std::string counter() const { return doc.text_content(doc.children(part(3)).at(1)); }
    std::string fill_style() const {
        return doc.attr(doc.children(doc.children(part(3)).at(0)).at(0), "style").value_or("");
    }
    // The phase panel is the last child of part 4; the player tests read the shown block at index
    // 1 of the same part.
    ui::NodeId phase_panel() const { return doc.children(part(4)).back(); }
    ui::NodeId continue_button() const { return only("Tiếp tục →"); }
    // Only the presence of the attribute counts, whatever its value.
    bool continue_disabled() const { return doc.attr(continue_button(), "disabled").has_value(); }
    std::string save_status() const { return doc.text_content(doc.children(part(5)).at(1)); }
    std::vector<std::string> dots() const {
        std::vector<std::string> out;
        // Part 2 holds one dot per concept; a dot with no class reads as "?".
        for (auto d : doc.children(part(2))) out.push_back(doc.attr(d, "class").value_or("?"));
        return out;
    }
};

}  // namespace tessaloom::views::testing
