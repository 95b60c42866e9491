#pragma once
// The praise box shown after a right answer.
#include <string>

#include "blocks/block_view.h"

namespace tessaloom::blocks {

struct CorrectReinforcementProps {
    std::string explanation;  // why the answer is right; may be empty
    bool operator==(const CorrectReinforcementProps&) const = default;
};

Node CorrectReinforcement(const CorrectReinforcementProps& p);

}  // namespace tessaloom::blocks
