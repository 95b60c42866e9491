/*
 * Renders an exploring slider whose value lives in a signal that starts midway between min and
 * max. Each render turns the value and the target bounds into percentages of the min to max span
 * with slider_percent, and these place the target band and the fill bar. Whether the value lies in
 * the target range picks the fill class, the colour of the value line and its check mark. Numbers
 * go into attributes with plain_number_text and into visible labels with two decimals.
 */
#include "blocks/slider_explore.h"

#include "blocks/number_text.h"

namespace tessaloom::blocks {

namespace {

constexpr const char* kContainer =
    "padding:1rem;border:1px solid #dee2e6;border-radius:8px;margin:0.75rem 0;background:#fff;";
constexpr const char* kPrompt = "font-weight:600;margin-bottom:0.5rem;";
constexpr const char* kControls = "display:flex;align-items:center;gap:1rem;";
constexpr const char* kBound = "color:#6c757d;font-variant-numeric:tabular-nums;";
constexpr const char* kCaption = "margin-top:0.25rem;color:#6c757d;font-size:13px;";
constexpr const char* kInTargetColour = "#198754";
constexpr const char* kOutOfTargetColour = "#6c757d";

std::string two_decimals(double x) { return fixed_decimals(x, 2); }

}  // namespace

double slider_percent(double x, double min, double max) {
    // The negated test also catches NaN bounds, and min equal to max would otherwise divide by
    // zero.
    if (!(max > min)) return 0.0;
    // Example: x 7.5 between 5 and 10 gives 2.5 / 5 * 100 = 50; x 12 gives 140, clamped to 100.
    double p = (x - min) / (max - min) * 100.0;
    if (p < 0.0) p = 0.0;
    if (p > 100.0) p = 100.0;
    return p;
}

Node SliderExploreRender(const SliderExploreRenderProps& p) {
    // With min 0 and max 10 the slider starts at 5.
    auto slider_value = use_signal((p.min + p.max) * 0.5);

    const double v = slider_value();
    const auto [lo, hi] = p.target_range;
    // Both ends count as inside; a NaN value is never inside.
    const bool in_target = lo <= v && v <= hi;
    const double band_left = slider_percent(lo, p.min, p.max);
    // The width is the distance between the two clamped ends, so a target range running past
    // either side of the slider is cut at the track edge.
    const double band_width = slider_percent(hi, p.min, p.max) - band_left;
    const double fill_width = slider_percent(v, p.min, p.max);

    auto on_slider_input = [slider_value](std::string text) {
        // Text that read_strict_number refuses leaves the value unchanged.
        if (auto x = read_strict_number(text)) slider_value.set(*x);
    };

    return el("div",
              {cls("block slider-explore"), style(kContainer)},
              {
                  el("p", {style(kPrompt)}, {p.prompt}),
                  el("div",
                     {cls("lx-slider-track")},
                     {
                         el("div",
                            {cls("lx-slider-target"),
                             style("left:" + two_decimals(band_left) + "%;width:" + two_decimals(band_width) + "%;")}),
                         el("div",
                            {cls(std::string("lx-slider-fill ") + (in_target ? "lx-slider-fill--in" : "")),
                             style("width:" + two_decimals(fill_width) + "%;")}),
                     }),
                  el("div",
                     {style(kControls)},
                     {
                         el("span", {style(kBound)}, {two_decimals(p.min)}),
                         el("input",
                            {attr("type", "range"),
                             attr("min", plain_number_text(p.min)),
                             attr("max", plain_number_text(p.max)),
                             attr("step", plain_number_text(p.step)),
                             value(plain_number_text(v)),
                             style("flex:1;"),
                             on_input(on_slider_input)}),
                         el("span", {style(kBound)}, {two_decimals(p.max)}),
                     }),
                  el("div",
                     {cls(in_target ? "lx-pulse-correct" : ""),
                      style(std::string("margin-top:0.5rem;font-size:1.25rem;font-weight:600;color:") +
                            (in_target ? kInTargetColour : kOutOfTargetColour) + ";")},
                     {text("Giá trị: " + two_decimals(v)),
                      when(in_target, el("span", {style("margin-left:0.5rem;")}, {" ✓ Nằm trong khoảng mục tiêu"}))}),
                  el("p", {style(kCaption)}, {"Khoảng mục tiêu: [" + two_decimals(lo) + ", " + two_decimals(hi) + "]"}),
              });
}

}  // namespace tessaloom::blocks
