// The real window on the display the tests run on (skipped without one):
// edit lists travel to the page, and the window goes without leaving
// anything behind. Under LeakSanitizer a call argument the host keeps after
// handing it to the page shows up as a leak.
#include "shell/web_window.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tessaloom::shell {
namespace {

constexpr auto kPageBound = std::chrono::seconds(60);

// Runs the main loop until `done` or the bound; whether `done` came.
bool spin_until(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + kPageBound;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        g_main_context_iteration(nullptr, FALSE);
        g_usleep(1000);
    }
    return true;
}

// One edit list that replaces whatever the mount container holds with one
// paragraph; each round uses fresh ids, as the runtime does.
std::string paragraph_edits(int round, const std::string& text) {
    const int p = 2 * round + 1;
    std::string edits;
    if (round > 0) edits += R"({"op":"remove","id":)" + std::to_string(p - 2) + "},";
    edits += R"({"op":"create","id":)" + std::to_string(p) + R"(,"tag":"p"},)";
    edits += R"({"op":"text","id":)" + std::to_string(p + 1) + R"(,"text":")" + text + R"("},)";
    edits +=
        R"({"op":"insert","parent":)" + std::to_string(p) + R"(,"id":)" + std::to_string(p + 1) + R"(,"before":null},)";
    edits += R"({"op":"insert","parent":0,"id":)" + std::to_string(p) + R"(,"before":null})";
    return "[" + edits + "]";
}

class WebWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!gtk_init_check(nullptr, nullptr)) GTEST_SKIP() << "no display";
        WebWindowHooks hooks;
        hooks.on_ready = [this] { ready_ = true; };
        window_ = std::make_unique<WebWindow>(std::move(hooks));
        ASSERT_TRUE(spin_until([this] { return ready_; })) << "the bridge never started";
    }

    // The page's text, read with a script of the test's own.
    std::optional<std::string> page_text() {
        auto* view = WEBKIT_WEB_VIEW(gtk_bin_get_child(GTK_BIN(window_->gtk_window())));
        struct Read {
            bool done = false;
            std::optional<std::string> text;
        } read;
        webkit_web_view_evaluate_javascript(
            view,
            "document.body.textContent.trim()",
            -1,
            nullptr,
            nullptr,
            nullptr,
            [](GObject* source, GAsyncResult* result, gpointer data) {
                auto& r = *static_cast<Read*>(data);
                JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
                if (value != nullptr) {
                    gchar* s = jsc_value_to_string(value);
                    r.text = s;
                    g_free(s);
                    g_object_unref(value);
                }
                r.done = true;
            },
            &read);
        spin_until([&] { return read.done; });
        return read.text;
    }

    bool ready_ = false;
    std::unique_ptr<WebWindow> window_;
};

TEST_F(WebWindowTest, EditListsReachThePageInOrder) {
    // Large lists, many of them: a list the host kept after sending would
    // add up to far more than the window's own fixed allocations.
    const std::string filler(4096, 'x');
    constexpr int kRounds = 64;
    for (int round = 0; round < kRounds; ++round) window_->send_edits(paragraph_edits(round, filler));
    window_->send_edits(paragraph_edits(kRounds, "last"));
    std::optional<std::string> text;
    EXPECT_TRUE(spin_until([&] {
        text = page_text();
        return text == "last";
    })) << "the page shows: "
        << text.value_or("(nothing)");
}

TEST_F(WebWindowTest, TheWindowCanGoWhileAListIsOnItsWay) {
    window_->send_edits(paragraph_edits(0, "gone"));
    window_.reset();
    // The call's reply, if any, arrives after the window is gone.
    for (int i = 0; i < 200; ++i) g_main_context_iteration(nullptr, FALSE);
}

}  // namespace
}  // namespace tessaloom::shell
