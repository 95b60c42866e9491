#include "shell/page_event_count.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

namespace tessaloom::shell {
namespace {

// What the window went through before it made its next edit list: 'e' one
// page event message handled, 'c' a web-process crash and the page reloaded.
std::uint64_t seen_after(std::string_view history) {
    PageEventCount count;
    for (char step : history) {
        if (step == 'e') count.note_event();
        else count.page_reloaded();
    }
    return count.seen();
}

TEST(PageEventCount, EveryEditListCarriesTheEventsOfTheCurrentPage) {
    struct Case {
        const char* name;
        std::string_view history;
        std::uint64_t seen;
    };
    const Case cases[] = {
        {"a fresh page", "", 0},
        {"three events", "eee", 3},
        {"the first list after a crash", "eeec", 0},
        {"events on the new page count from one", "eeecee", 2},
        {"a crash before any event", "cee", 2},
        {"crash after crash", "eecec", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(seen_after(c.history), c.seen);
    }
}

}  // namespace
}  // namespace tessaloom::shell
