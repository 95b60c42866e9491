#pragma once
// A ladder of hints opened one at a time, in list order. It reports nothing.
#include <string>
#include <vector>

#include "blocks/block_view.h"

namespace tessaloom::blocks {

struct RevealLadderRenderProps {
    std::string id;
    std::string prompt;
    std::vector<Rung> rungs;
    Version version;
    bool operator==(const RevealLadderRenderProps&) const = default;
};

Node RevealLadderRender(const RevealLadderRenderProps& p);

}  // namespace tessaloom::blocks
