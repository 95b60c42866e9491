#pragma once
// One GTK window holding one WebKit view that shows the constant page and
// carries JSON both ways: edit lists to the page as call arguments, page
// messages to the host through a script-message channel.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

typedef struct _GtkWindow GtkWindow;

namespace tessaloom::shell {

struct WebWindowHooks {
    // The bridge is running; edit lists sent before this are held back.
    std::function<void()> on_ready;
    // One page event, the JSON text the bridge posted.
    std::function<void(std::string_view)> on_event;
    // The window was closed.
    std::function<void()> on_closed;
    // The first page has been painted (once per window).
    std::function<void()> on_first_paint;
    // The web process died and an empty app page is loading in its place:
    // everything the page showed must be sent again (edit lists sent from
    // here on are held until the new bridge runs, after this one).
    std::function<void()> on_page_reloaded;
};

struct WebWindowState;

class WebWindow {
public:
    // Needs gtk_init to have run. Honours TESSALOOM_DEVTOOLS (developer extras),
    // TESSALOOM_AUTOMATION (lets WebKitWebDriver drive the view) and
    // TESSALOOM_STARTUP_PROBE (one stderr line once the first page is painted).
    // An edit the bridge could not apply is printed on standard error, with
    // the edit, as one line starting "tessaloom: bridge edit failed:".
    explicit WebWindow(WebWindowHooks hooks);
    ~WebWindow();
    WebWindow(const WebWindow&) = delete;
    WebWindow& operator=(const WebWindow&) = delete;

    // Queues one edit list (JSON text) for the page, in order.
    void send_edits(std::string edits_json);
    GtkWindow* gtk_window() const;

private:
    std::unique_ptr<WebWindowState> state_;
};

// Whether an environment variable of ours is set to a true value ("1").
bool env_flag(const char* name);

}  // namespace tessaloom::shell
