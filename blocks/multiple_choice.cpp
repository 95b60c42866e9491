#include "blocks/multiple_choice.h"

#include <string>

#include "blocks/answerable.h"

namespace tessaloom::blocks {

namespace {

constexpr const char* kContainer = "background:#f8f9fa;border-radius:8px;padding:1rem;margin:0.75rem 0;";
constexpr const char* kPrompt = "font-weight:600;margin:0 0 0.5rem;";
constexpr const char* kRow = "display:block;margin:0.3rem 0;cursor:pointer;";
constexpr const char* kRadio = "margin-right:0.5rem;";

std::string text_at(const JsonValue& v, std::string_view key, std::string fallback = {}) {
    const JsonValue* x = v.find(key);
    return x && x->is_string() ? x->as_string() : fallback;
}

}  // namespace

Node MultipleChoice(const MultipleChoiceProps& p) {
    auto answer = use_answer(p.on_answer);
    const std::string correct_id = text_at(p.block, "correct_id");
    const std::string group = "mc-" + text_at(p.block, "id", "blk");

    std::vector<Node> rows;
    if (const JsonValue* choices = p.block.find("choices"); choices && choices->is_array()) {
        for (const auto& choice : choices->as_array()) {
            // Fixed per row at render time: byte for byte, no folding.
            const bool right = text_at(choice, "id") == correct_id;
            auto on_choice_click = [answer, right] { answer.grade(right); };
            rows.push_back(el(
                "label",
                {style(kRow)},
                {
                    el("input", {attr("type", "radio"), attr("name", group), style(kRadio), on_click(on_choice_click)}),
                    text(text_at(choice, "text")),
                }));
        }
    }

    std::vector<Node> children;
    children.push_back(el("p", {style(kPrompt)}, {text_at(p.block, "prompt")}));
    for (auto& r : rows) children.push_back(std::move(r));
    children.push_back(feedback_slot(answer, p.rule, text_at(p.block, "explanation")));
    return el("div", {cls(answer_container_class("lx-block", answer.state())), style(kContainer)}, std::move(children));
}

}  // namespace tessaloom::blocks
