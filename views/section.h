#pragma once
// One collapsible card of the author page: a header button that flips the
// card's open flag, and the body below it only while open. A closed card
// unmounts its body, so the body's own state starts afresh when it opens.
#include <string>

#include "views/view.h"

namespace tessaloom::views {

struct SectionProps {
    std::string id;
    std::string title;
    Signal<bool> open;
    Node body;
    bool operator==(const SectionProps&) const = default;
};

Node Section(const SectionProps& props);

}  // namespace tessaloom::views
