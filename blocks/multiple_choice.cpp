#include "blocks/multiple_choice.h"

#include <string>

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
    const std::string correct_id = text_at(p.block, "correct_id");
    const std::string group = "mc-" + text_at(p.block, "id", "blk");

    auto choice_row = [&](const JsonValue& choice) {
        // Fixed per row at render time: byte for byte, no folding.
        const bool right = text_at(choice, "id") == correct_id;
        auto on_choice_click = [answer, right] { answer.grade(right); };
        return el("label",
                  {style(kRow)},
                  {
                      el("input",
                         {attr("type", "radio"),
                          attr("name", group),
                          style(kRadio),
                          bool_attr("disabled", !p.answerable),
                          on_click(on_choice_click)}),
                      text(text_at(choice, "text")),
                  });
    };
    return el("div",
              {cls(answer_container_class("lx-block", answer.state())), style(kContainer)},
              {
                  el("p", {style(kPrompt)}, {text_at(p.block, "prompt")}),
                  fragment(each(choices_of(p.block), choice_row)),
                  feedback_slot(answer, p.rule, text_at(p.block, "explanation")),
              });
}

}  // namespace tessaloom::blocks
