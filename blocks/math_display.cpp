/*
 * Builds the markup of a formula block: a bordered box holding a centred div that carries the
 * LaTeX source twice, in its data-tex attribute and as visible monospace code text.
 */
#include "blocks/math_display.h"

namespace tessaloom::blocks {

namespace {

constexpr const char* kBox =
    "padding:1rem;border:1px solid #dee2e6;border-radius:8px;margin:0.75rem 0;background:#fff;";
constexpr const char* kRender =
    "font-family:'KaTeX_Main', 'STIX Two Math', 'Cambria Math', serif;font-size:1.15rem;text-align:center;"
    "padding:0.5rem;";
constexpr const char* kCode = "font-family:'JetBrains Mono', monospace;color:#495057;";

}  // namespace

Node MathDisplayRender(const MathDisplayRenderProps& p) {
    // The source goes in as plain text and is not parsed, so the formula is shown character for
    // character.
    return el("div",
              {cls("block math-display lx-block"), style(kBox)},
              {
                  el("div",
                     {cls("math-render"), attr("data-tex", p.latex), style(kRender)},
                     {el("code", {style(kCode)}, {text(p.latex)})}),
              });
}

}  // namespace tessaloom::blocks
