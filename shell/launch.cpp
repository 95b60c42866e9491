#include "shell/launch.h"

#include <gtk/gtk.h>

#include <cstdlib>
#include <vector>

#include "shell/bridge_document.h"
#include "shell/glib_scheduler.h"
#include "shell/web_window.h"

namespace tessaloom::shell {

namespace {

// A window that is never painted (hidden at once, say) still gets its
// deferred work done, this long after start.
constexpr guint kFirstPaintBoundMs = 10000;

// Jobs waiting for the first paint; run once, then anything added runs at once.
struct FirstPaintJobs {
    bool done = false;
    std::vector<std::function<void()>> jobs;
    void run_all() {
        if (done) return;
        done = true;
        auto ready = std::move(jobs);
        for (auto& job : ready) job();
    }
};

}  // namespace

void launch(const std::function<ui::Node(const LaunchContext&)>& make_root) {
    // The program defines no command-line arguments, so GTK gets none either.
    gtk_init(nullptr, nullptr);

    // Everything lives until the process ends: the daemon task and pool threads
    // may still hold handles when the window closes, so nothing is torn down.
    auto* scheduler = new GlibScheduler();
    auto* first_paint = new FirstPaintJobs();
    g_timeout_add(
        kFirstPaintBoundMs,
        [](gpointer jobs) {
            static_cast<FirstPaintJobs*>(jobs)->run_all();
            return G_SOURCE_REMOVE;
        },
        first_paint);
    BridgeDocument* document = nullptr;
    auto* window = new WebWindow(WebWindowHooks{
        .on_ready = {},
        .on_event =
            [&document](std::string_view json) {
                if (document != nullptr) document->deliver(json);
            },
        .on_closed = [] { gtk_main_quit(); },
        .on_first_paint = [first_paint] { first_paint->run_all(); },
        .on_page_reloaded =
            [&document] {
                if (document != nullptr) document->rebuild();
            },
    });
    document = new BridgeDocument(*window);
    auto* runtime = new ui::Runtime(*scheduler, *document);
    auto after_first_paint = std::make_shared<const AfterFirstPaint>([first_paint](std::function<void()> job) {
        if (first_paint->done) job();
        else first_paint->jobs.push_back(std::move(job));
    });
    runtime->mount(make_root(LaunchContext{window->gtk_window(), std::move(after_first_paint)}));

    gtk_main();
    std::fflush(nullptr);
    // Closing the window ends the program; the daemon child is left to notice
    // its closed standard input by itself.
    std::_Exit(0);
}

}  // namespace tessaloom::shell
