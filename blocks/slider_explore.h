#pragma once
// A range slider for exploring: it shows whether its value lies in the
// block's target range, and reports nothing.
#include <string>
#include <utility>

#include "blocks/block_view.h"

namespace tessaloom::blocks {

struct SliderExploreRenderProps {
    std::string id;
    std::string prompt;
    Version version;
    double min = 0.0;
    double max = 0.0;
    double step = 0.0;
    std::pair<double, double> target_range{0.0, 0.0};  // lo, hi
    bool operator==(const SliderExploreRenderProps&) const = default;
};

Node SliderExploreRender(const SliderExploreRenderProps& p);

// Where x lies between min and max, in percent, clamped to 0..100; 0 when
// max is not above min (or either is not a number).
double slider_percent(double x, double min, double max);

}  // namespace tessaloom::blocks
