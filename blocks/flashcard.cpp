/*
 * Shows one face of a card at a time, taking the "front" and "back" texts from the block's value
 * form; a missing text shows as empty. A boolean signal picks the face, each face's button sets
 * it, and the next render swaps the face.
 */
#include "blocks/flashcard.h"

#include <string>

namespace tessaloom::blocks {

namespace {

constexpr const char* kFrontFace = "background:#e8f4fd;border-radius:8px;padding:1rem;";
constexpr const char* kBackFace = "background:#d4edda;border-radius:8px;padding:1rem;";
constexpr const char* kFaceText = "margin:0 0 0.5rem;";
constexpr const char* kFlipButton =
    "padding:0.35rem 0.9rem;border:none;border-radius:4px;cursor:pointer;background:#0d6efd;color:white;";
constexpr const char* kFlipBackButton =
    "padding:0.35rem 0.9rem;border:none;border-radius:4px;cursor:pointer;background:#6c757d;color:white;";

}  // namespace

Node Flashcard(const FlashcardProps& p) {
    // Starts on the front. The mounted component holds this value, so new props alone do not turn
    // the card back to its front.
    auto flipped = use_signal(false);

    // Each button sets a fixed value instead of toggling, so a repeated click on the same face
    // cannot flip the card twice.
    auto flip_to_back = [flipped] { flipped.set(true); };
    auto flip_to_front = [flipped] { flipped.set(false); };
    // Each render builds only the current face, with its own colour and button.
    Node face = flipped() ? el("div",
                               {cls("lx-card"), style(kBackFace)},
                               {
                                   el("p", {style(kFaceText)}, {text_at(p.block, "back")}),
                                   el("button", {style(kFlipBackButton), on_click(flip_to_front)}, {"← Lật lại"}),
                               })
                          : el("div",
                               {cls("lx-card"), style(kFrontFace)},
                               {
                                   el("p", {style(kFaceText)}, {text_at(p.block, "front")}),
                                   el("button", {style(kFlipButton), on_click(flip_to_back)}, {"Lật thẻ →"}),
                               });
    return el("div", {style("margin:0.75rem 0;")}, {face});
}

}  // namespace tessaloom::blocks
