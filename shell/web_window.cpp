#include "shell/web_window.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "shell/page.h"
#include "shell/page_event_count.h"

namespace tessaloom::shell {

bool env_flag(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && std::strcmp(v, "1") == 0;
}

struct WebWindowState {
    WebWindowHooks hooks;
    GtkWidget* window = nullptr;
    // Held for the WebWindow's life, past the window's own end, so their
    // handlers can be taken off before this state goes.
    WebKitWebView* view = nullptr;
    WebKitUserContentManager* manager = nullptr;
    WebKitWebContext* context = nullptr;
    bool page_load_allowed = false;  // lets exactly our own load_html through
    bool bridge_ready = false;
    bool first_paint_reported = false;
    bool startup_probe = false;
    // Web process deaths since the page last sent an event: a page whose
    // content kills its process would otherwise be reloaded forever.
    int crashes_in_a_row = 0;
    PageEventCount events;  // the `seen` of every edit list
    struct PendingEdits {
        std::string edits;
        std::uint64_t seen;
    };
    std::deque<PendingEdits> pending;  // edit lists waiting for the bridge
};

namespace {

// Host → page. The body is constant; the edit list travels as an argument, so
// no page data is ever spliced into script text.
constexpr const char* kApplyBody = "return tessaloom_bridge.apply(edits, seen);";

void on_call_done(GObject* source, GAsyncResult* result, gpointer) {
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error);
    if (value != nullptr) g_object_unref(value);
    if (error != nullptr) {
        std::fprintf(stderr, "tessaloom: page update failed: %s\n", error->message);
        g_error_free(error);
    }
}

void call_apply(WebWindowState& s, const std::string& edits, std::uint64_t seen) {
    GVariantDict dict;
    g_variant_dict_init(&dict, nullptr);
    g_variant_dict_insert_value(&dict, "edits", g_variant_new_string(edits.c_str()));
    g_variant_dict_insert_value(&dict, "seen", g_variant_new_double(static_cast<double>(seen)));
    // The call reads the arguments and leaves them to the caller; the dict's
    // result is a floating reference, so it is taken here and dropped after.
    GVariant* args = g_variant_ref_sink(g_variant_dict_end(&dict));
    webkit_web_view_call_async_javascript_function(
        s.view, kApplyBody, -1, args, nullptr, nullptr, nullptr, on_call_done, nullptr);
    g_variant_unref(args);
}

void flush_pending(WebWindowState& s) {
    while (!s.pending.empty()) {
        call_apply(s, s.pending.front().edits, s.pending.front().seen);
        s.pending.pop_front();
    }
}

// Page messages are JSON texts: {"kind":"ready"}, {"kind":"painted"}, or an
// event for the UI framework. Only the first two are the shell's business.
void on_script_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
    auto& s = *static_cast<WebWindowState*>(data);
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    if (!jsc_value_is_string(value)) return;
    gchar* text = jsc_value_to_string(value);
    std::string_view msg(text);
    if (msg == R"({"kind":"ready"})") {
        s.bridge_ready = true;
        if (s.hooks.on_ready) s.hooks.on_ready();
        flush_pending(s);
    } else if (msg == R"({"kind":"painted"})") {
        if (!s.first_paint_reported) {
            s.first_paint_reported = true;
            if (s.startup_probe) {
                std::fprintf(stderr, "tessaloom: first page painted\n");
                std::fflush(stderr);
            }
            if (s.hooks.on_first_paint) s.hooks.on_first_paint();
        }
    } else {
        // Counted before it is handled: the edits the handler causes already
        // know this message.
        s.events.note_event();
        s.crashes_in_a_row = 0;  // the page works: the user is using it
        if (s.hooks.on_event) s.hooks.on_event(msg);
    }
    g_free(text);
}

// The bridge could not apply an edit: a fault of the host's edit lists (or of
// the bridge), never of the user, and the page may now differ from the tree.
void on_bridge_failure(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer) {
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    if (!jsc_value_is_string(value)) return;
    gchar* text = jsc_value_to_string(value);
    std::fprintf(stderr, "tessaloom: bridge edit failed: %s\n", text);
    std::fflush(stderr);
    g_free(text);
}

void load_app_page(WebWindowState& s) {
    const std::string html = page_html();
    s.page_load_allowed = true;
    webkit_web_view_load_html(s.view, html.c_str(), nullptr);
}

// The page's process died (a crash, or the system took its memory): load the
// app page again and have the host send it everything it showed, so only the
// page's own state (a half-typed field not yet reported, the scroll position)
// is lost.
void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer data) {
    auto& s = *static_cast<WebWindowState*>(data);
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API || s.window == nullptr) return;
    const char* why = reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "ran out of memory" : "crashed";
    constexpr int kMaxCrashesInARow = 3;
    if (++s.crashes_in_a_row > kMaxCrashesInARow) {
        std::fprintf(stderr, "tessaloom: the page's process %s again; giving up on the page\n", why);
        return;
    }
    std::fprintf(stderr, "tessaloom: the page's process %s; loading the page again\n", why);
    s.bridge_ready = false;
    s.pending.clear();
    s.events.page_reloaded();
    if (s.hooks.on_page_reloaded) s.hooks.on_page_reloaded();
    load_app_page(s);
}

// The app page is the only document this view may hold: every navigation but
// our own initial load is refused, new windows included.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer data) {
    auto& s = *static_cast<WebWindowState*>(data);
    switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION:
        if (s.page_load_allowed) {
            s.page_load_allowed = false;
            webkit_policy_decision_use(decision);
        } else {
            webkit_policy_decision_ignore(decision);
        }
        return TRUE;
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
        webkit_policy_decision_ignore(decision);
        return TRUE;
    default:
        return FALSE;
    }
}

// Context menus would offer reload, back and "inspect element"; none belong here.
gboolean on_context_menu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*, gpointer) { return TRUE; }

WebKitWebView* on_automation_create_view(WebKitAutomationSession*, gpointer view) {
    return WEBKIT_WEB_VIEW(view);  // the one window; WebDriver drives it as its browsing context
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, "tessaloom");
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    // The session lives as long as the context, which may outlive this
    // window: the handler goes with the view it hands out.
    auto& s = *static_cast<WebWindowState*>(data);
    g_signal_connect_object(
        session, "create-web-view", G_CALLBACK(on_automation_create_view), s.view, static_cast<GConnectFlags>(0));
}

// WebDriver ends its session by closing the browsing context: that closes the window.
void on_view_close(WebKitWebView*, gpointer data) {
    auto& s = *static_cast<WebWindowState*>(data);
    if (s.window != nullptr) gtk_widget_destroy(s.window);
}

void on_destroy(GtkWidget*, gpointer data) {
    auto& s = *static_cast<WebWindowState*>(data);
    s.window = nullptr;
    if (s.hooks.on_closed) s.hooks.on_closed();
}

}  // namespace

WebWindow::WebWindow(WebWindowHooks hooks) : state_(std::make_unique<WebWindowState>()) {
    auto& s = *state_;
    s.hooks = std::move(hooks);
    s.startup_probe = env_flag("TESSALOOM_STARTUP_PROBE");
    const bool automation = env_flag("TESSALOOM_AUTOMATION");

    s.context = webkit_web_context_new();
    if (automation) {
        webkit_web_context_set_automation_allowed(s.context, TRUE);
        g_signal_connect(s.context, "automation-started", G_CALLBACK(on_automation_started), &s);
    }

    s.manager = webkit_user_content_manager_new();
    g_signal_connect(s.manager, "script-message-received::tessaloom", G_CALLBACK(on_script_message), &s);
    webkit_user_content_manager_register_script_message_handler(s.manager, "tessaloom");
    g_signal_connect(s.manager, "script-message-received::tessaloom_failure", G_CALLBACK(on_bridge_failure), &s);
    webkit_user_content_manager_register_script_message_handler(s.manager, "tessaloom_failure");

    WebKitSettings* settings = webkit_settings_new();
    webkit_settings_set_enable_developer_extras(settings, env_flag("TESSALOOM_DEVTOOLS"));  // off by default
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);

    s.view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW,
                                          "web-context",
                                          s.context,
                                          "user-content-manager",
                                          s.manager,
                                          "settings",
                                          settings,
                                          "is-controlled-by-automation",
                                          automation ? TRUE : FALSE,
                                          nullptr));
    // This reference is ours; the window's container takes one of its own.
    g_object_ref_sink(s.view);
    g_object_unref(settings);
    g_signal_connect(s.view, "decide-policy", G_CALLBACK(on_decide_policy), &s);
    g_signal_connect(s.view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), &s);
    const bool devtools = env_flag("TESSALOOM_DEVTOOLS");
    // With developer extras the context menu stays: it is the way to the inspector.
    if (!devtools) g_signal_connect(s.view, "context-menu", G_CALLBACK(on_context_menu), &s);
    if (automation) g_signal_connect(s.view, "close", G_CALLBACK(on_view_close), &s);

    s.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    // The shell's defaults; the program itself sets no title or size.
    gtk_window_set_title(GTK_WINDOW(s.window), "Tessaloom");
    gtk_window_set_default_size(GTK_WINDOW(s.window), 1100, 800);
    gtk_container_add(GTK_CONTAINER(s.window), GTK_WIDGET(s.view));
    g_signal_connect(s.window, "destroy", G_CALLBACK(on_destroy), &s);

    load_app_page(s);
    gtk_widget_show_all(s.window);
    gtk_widget_grab_focus(GTK_WIDGET(s.view));
}

WebWindow::~WebWindow() {
    auto& s = *state_;
    // The view, its content manager and the context can outlive this object
    // (a page call in flight holds the view): nothing of theirs may call
    // into the state once it is gone.
    g_signal_handlers_disconnect_by_data(s.view, &s);
    g_signal_handlers_disconnect_by_data(s.manager, &s);
    g_signal_handlers_disconnect_by_data(s.context, &s);
    if (s.window != nullptr) {
        g_signal_handlers_disconnect_by_data(s.window, &s);
        gtk_widget_destroy(s.window);
    }
    g_object_unref(s.view);
    g_object_unref(s.manager);
    g_object_unref(s.context);
}

void WebWindow::send_edits(std::string edits_json) {
    auto& s = *state_;
    if (s.window == nullptr) return;
    if (!s.bridge_ready) {
        s.pending.push_back({std::move(edits_json), s.events.seen()});
        return;
    }
    call_apply(s, edits_json, s.events.seen());
}

GtkWindow* WebWindow::gtk_window() const { return state_->window ? GTK_WINDOW(state_->window) : nullptr; }

}  // namespace tessaloom::shell
