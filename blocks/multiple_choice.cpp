#include "blocks/multiple_choice.h"

#include <cstddef>
#include <optional>
#include <ranges>
#include <string>
#include <vector>

#include "blocks/answerable.h"

namespace tessaloom::blocks {

namespace {

constexpr const char* kContainer = "background:#f8f9fa;border-radius:8px;padding:1rem;margin:0.75rem 0;";
constexpr const char* kPrompt = "font-weight:600;margin:0 0 0.5rem;";
constexpr const char* kRow = "display:block;margin:0.3rem 0;cursor:pointer;";
constexpr const char* kRadio = "margin-right:0.5rem;";

const JsonValue::Array& choices_of(const JsonValue& block) {
    static const JsonValue::Array none;
    const JsonValue* x = block.find("choices");
    return x && x->is_array() ? x->as_array() : none;
}

}  // namespace

Node MultipleChoice(const MultipleChoiceProps& p) {
    auto answer = use_answer(p.on_answer, p.answerable);
    // The choice last answered with. Until then the radios carry no checked
    // state of the block's own; afterwards the chosen one is ticked, so a
    // choice made with Enter, which the page does not tick, shows too.
    auto chosen = use_signal(std::optional<std::size_t>());
    const std::optional<std::size_t> chosen_now = chosen();
    const std::string correct_id = text_at(p.block, "correct_id");
    const std::string group = "mc-" + text_at(p.block, "id", "blk");
    const auto& choices = choices_of(p.block);

    auto choice_row = [&](std::size_t i) {
        const JsonValue& choice = choices[i];
        // Fixed per row at render time: byte for byte, no folding.
        const bool right = text_at(choice, "id") == correct_id;
        auto choose = [answer, chosen, right, i] {
            if (!answer.answerable()) return;
            chosen.set(i);
            answer.grade(right);
        };
        // A choice is made by the pointer, on the radio or on the row's text,
        // or by Space or Enter on the focused radio. The page clicks a radio
        // by itself too, with no click count: when the arrow keys move through
        // the group, when Space is let go, and when the row passes a click on
        // its text on to the radio. Those clicks answer nothing, so the
        // learner can look through the choices by keyboard, and a click on
        // the text is graded once, as the row's own click.
        auto on_choice_click = [choose](const Event& e) {
            if (e.detail > 0) choose();
        };
        auto on_choice_key = [choose](const Event& e) {
            if (e.key == " " || e.key == "Enter") choose();
        };
        std::vector<Prop> radio = {attr("type", "radio"),
                                   attr("name", group),
                                   style(kRadio),
                                   bool_attr("disabled", !p.answerable),
                                   on_keydown(on_choice_key)};
        if (chosen_now) radio.push_back(checked(*chosen_now == i));
        return el("label",
                  {style(kRow), on_click(on_choice_click)},
                  {
                      el("input", std::move(radio)),
                      text(text_at(choice, "text")),
                  });
    };
    return el("div",
              {cls(answer_container_class("lx-block", answer.state())), style(kContainer)},
              {
                  el("p", {style(kPrompt)}, {text_at(p.block, "prompt")}),
                  fragment(each(std::views::iota(std::size_t{0}, choices.size()), choice_row)),
                  feedback_slot(answer, p.rule, text_at(p.block, "explanation")),
              });
}

}  // namespace tessaloom::blocks
