// What a re-render changes on the page beyond the tree: listeners and their
// flags, and the checked state of radio groups the page changes by itself.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/test_document.h"
#include "ui/ui.h"

namespace tessaloom::ui {
namespace {

struct Page {
    ManualScheduler sched;
    TestDocument doc;
    Runtime rt{sched, doc};
    ~Page() { EXPECT_TRUE(doc.errors().empty()) << doc.errors().front(); }
};

// ---- listeners ------------------------------------------------------------------

// 0: no listener on the inner button; 1: plain; 2: prevents the default;
// 3: stops propagation; 4: both.
struct ListenProps {
    Signal<int> mode;
    std::vector<std::string>* heard;
    bool operator==(const ListenProps&) const = default;
};
Node Listen(const ListenProps& p) {
    const int m = p.mode();
    std::vector<Prop> props{id("inner")};
    if (m > 0) {
        ListenerFlags f{m == 2 || m == 4, m == 3 || m == 4};
        props.push_back(on_click([h = p.heard] { h->push_back("inner"); }, f));
    }
    return el("div",
              {id("outer"), on_click([h = p.heard] { h->push_back("outer"); })},
              {el("button", std::move(props), {"b"})});
}

TEST(UiPageSync, ARenderThatRemovesAListenerOrChangesItsFlagsUpdatesThePage) {
    Page pg;
    Signal<int> mode(1);
    std::vector<std::string> heard;
    pg.rt.mount(component(Listen, ListenProps{mode, &heard}));
    const NodeId inner = pg.doc.get("inner");
    struct Step {
        int mode;
        bool listens;
        bool default_done;
        std::vector<std::string> heard;
    };
    const Step steps[] = {
        {1, true, true, {"inner", "outer"}},
        {2, true, false, {"inner", "outer"}},
        {3, true, true, {"inner"}},
        {4, true, false, {"inner"}},
        {0, false, true, {"outer"}},
        {4, true, false, {"inner"}},
        {1, true, true, {"inner", "outer"}},
    };
    for (const Step& s : steps) {
        mode.set(s.mode);
        pg.sched.run_pending();
        heard.clear();
        EXPECT_EQ(pg.doc.listens(inner, "click"), s.listens) << s.mode;
        EXPECT_EQ(pg.doc.click(inner), s.default_done) << s.mode;
        EXPECT_EQ(heard, s.heard) << s.mode;
    }
    // The same flags again send nothing.
    pg.doc.clear_log();
    mode.set(1);
    pg.sched.run_pending();
    EXPECT_EQ(pg.doc.count(Edit::Op::Listen) + pg.doc.count(Edit::Op::Unlisten), 0u);
}

// ---- radio groups ---------------------------------------------------------------

// Three radios of one group; `checked` gives each one's checked property,
// or none (-1) to leave the page's state alone. `listen`: each radio has a
// change listener.
struct RadiosProps {
    Signal<std::vector<int>> checked;
    bool listen = true;
    bool operator==(const RadiosProps&) const = default;
};
Node Radios(const RadiosProps& p) {
    std::vector<Node> kids;
    const auto& c = p.checked();
    for (std::size_t i = 0; i < c.size(); ++i) {
        std::vector<Prop> props{id("r" + std::to_string(i)), attr("type", "radio"), attr("name", "g")};
        if (p.listen) props.push_back(on_change([] {}));
        if (c[i] >= 0) props.push_back(checked(c[i] == 1));
        kids.push_back(el("input", std::move(props)));
    }
    return el("form", {}, std::move(kids));
}

TEST(UiPageSync, CheckingARadioForgetsWhatTheRuntimeKnewOfTheOthers) {
    Page pg;
    Signal<std::vector<int>> c(std::vector<int>{1, -1, -1});
    pg.rt.mount(component(Radios, RadiosProps{c}));
    auto state = [&] {
        std::string s;
        for (int i = 0; i < 3; ++i) s += pg.doc.checked(pg.doc.get("r" + std::to_string(i))) ? '1' : '0';
        return s;
    };
    EXPECT_EQ(state(), "100");
    // Checking the second one unchecks the first on the page.
    c.set({-1, 1, -1});
    pg.sched.run_pending();
    EXPECT_EQ(state(), "010");
    // The first is wanted checked again: the runtime must not trust its old
    // note that the page already has it so.
    c.set({1, -1, -1});
    pg.sched.run_pending();
    EXPECT_EQ(state(), "100");
    // The same through a click on the page.
    pg.doc.click(pg.doc.get("r2"));
    EXPECT_EQ(state(), "001");
    c.set({1, -1, -1});
    pg.sched.run_pending();
    EXPECT_EQ(state(), "100");
}

// A click on a radio that no listener hears still reaches the runtime when
// it writes the checked property of a radio of that group: rendering the same
// wish again puts the page back, whichever radio of the group was clicked.
TEST(UiPageSync, AClickOnARadioWithoutAListenerIsNotLostOnTheRuntime) {
    struct Case {
        std::vector<int> wanted;
        int click;
        const char* clicked;  // the page after the click
        const char* again;    // after rendering `wanted` again
    };
    const Case cases[] = {
        {{1, -1, -1}, 2, "001", "100"},  // a radio the runtime never wrote
        {{0, 1, 0}, 0, "100", "010"},    // one it wrote unchecked
    };
    for (const Case& k : cases) {
        Page pg;
        Signal<std::vector<int>> c(k.wanted);
        pg.rt.mount(component(Radios, RadiosProps{c, false}));
        auto state = [&] {
            std::string s;
            for (int i = 0; i < 3; ++i) s += pg.doc.checked(pg.doc.get("r" + std::to_string(i))) ? '1' : '0';
            return s;
        };
        pg.doc.click(pg.doc.get("r" + std::to_string(k.click)));
        EXPECT_EQ(state(), k.clicked) << k.click;
        c.set(k.wanted);
        pg.sched.run_pending();
        EXPECT_EQ(state(), k.again) << k.click;
    }
}

}  // namespace
}  // namespace tessaloom::ui
