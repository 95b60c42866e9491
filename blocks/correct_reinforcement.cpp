/*
 * Builds the green praise box for a right answer: a check mark beside one message, carrying the
 * lx-pulse-correct class.
 */
#include "blocks/correct_reinforcement.h"

namespace tessaloom::blocks {

namespace {

constexpr const char* kBox =
    "margin-top:0.75rem;padding:0.85rem 1rem;background:#d3f9d8;border-left:4px solid #2f9e44;border-radius:6px;";
constexpr const char* kRow = "display:flex;align-items:center;gap:0.5rem;";
constexpr const char* kIcon = "font-size:1.25rem;";
constexpr const char* kMessage = "color:#1b5e20;font-weight:600;";

}  // namespace

// The message is the fixed prefix followed by the explanation. An explanation made only of spaces
// still counts as given and is shown as it is; only empty text gets the fixed full sentence.
Node CorrectReinforcement(const CorrectReinforcementProps& p) {
    // Only the empty text falls back; blanks are the author's explanation.
    std::string message =
        p.explanation.empty() ? std::string("Chính xác — lập luận rất tốt.") : "Chính xác — " + p.explanation;
    return el("div",
              {cls("lx-pulse-correct"), style(kBox)},
              {
                  el("div",
                     {style(kRow)},
                     {
                         el("span", {style(kIcon)}, {"✓"}),
                         el("span", {style(kMessage)}, {text(std::move(message))}),
                     }),
              });
}

}  // namespace tessaloom::blocks
