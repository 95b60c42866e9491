// A component that calls its hooks in another order than on its last render,
// or fewer of them, stops the program with a message naming the hooks in
// plain words.

#include <gtest/gtest.h>

#include <string>

#include "ui/test_document.h"
#include "ui/ui.h"

namespace tessaloom::ui {
namespace {

struct FlipProps {
    Signal<int> mode;
    bool operator==(const FlipProps&) const = default;
};
// Mode 0: a signal, then an effect. Mode 1: the effect comes first. Mode 2:
// the signal holds another type. Mode 3: a future where a callback was.
// Mode 4: an early return before the callback.
Node Flip(const FlipProps& p) {
    const int m = p.mode();
    if (m == 1) use_effect([] {});
    if (m == 2) (void)use_signal(std::string());
    else (void)use_signal(0);
    if (m != 1) use_effect([] {});
    if (m == 4) return el("p");
    if (m == 3) use_future([]() -> Task { co_return; });
    else (void)use_callback<void()>([] {});
    return el("p");
}

void render_then(int mode) {
    ManualScheduler sched;
    TestDocument doc;
    Runtime rt(sched, doc);
    Signal<int> m(0);
    rt.mount(component(Flip, FlipProps{m}));
    m.set(mode);
    sched.run_pending();
}

TEST(UiHookOrderDeathTest, TheMessageNamesBothHooks) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        int mode;
        const char* message;
    };
    const Case cases[] = {
        {1, "hook 1 of this render is a use_effect hook where the last render had a use_signal hook"},
        {2, "hook 1 of this render is a use_signal hook of another type where the last render had a use_signal hook"},
        {3, "hook 3 of this render is a use_future hook where the last render had a use_callback hook"},
        {4, "this render ended after 2 hooks where the last render had a use_callback hook as hook 3"},
    };
    for (const Case& c : cases) EXPECT_DEATH(render_then(c.mode), c.message) << c.mode;
    // The same order renders again without complaint.
    render_then(0);
}

}  // namespace
}  // namespace tessaloom::ui
