#pragma once
// A formula block, shown as its LaTeX source: nothing typesets it.
#include <string>

#include "blocks/block_view.h"

namespace tessaloom::blocks {

struct MathDisplayRenderProps {
    std::string id;
    std::string latex;
    Version version;
    bool operator==(const MathDisplayRenderProps&) const = default;
};

Node MathDisplayRender(const MathDisplayRenderProps& p);

}  // namespace tessaloom::blocks
