/* The floor for the program's start-up: a bare GTK 3 + WebKitGTK 4.1 window
 * that loads a one-line page and nothing else. Like the program under
 * TESSALOOM_STARTUP_PROBE, it prints "first page painted" on standard error
 * once the page has been painted (two animation frames after it ran), so
 * bench/startup.py can time both the same way. */
#include <gtk/gtk.h>
#include <stdio.h>
#include <webkit2/webkit2.h>

static const char kPage[] =
    "<!DOCTYPE html><html><body><p>Tessaloom</p><script>"
    "requestAnimationFrame(() => requestAnimationFrame(() => "
    "window.webkit.messageHandlers.probe.postMessage('painted')));"
    "</script></body></html>";

static void on_painted(WebKitUserContentManager* manager, WebKitJavascriptResult* result, gpointer data) {
    (void)manager;
    (void)result;
    (void)data;
    fprintf(stderr, "bare window: first page painted\n");
    fflush(stderr);
}

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    WebKitUserContentManager* manager = webkit_user_content_manager_new();
    g_signal_connect(manager, "script-message-received::probe", G_CALLBACK(on_painted), NULL);
    webkit_user_content_manager_register_script_message_handler(manager, "probe");
    GtkWidget* view = webkit_web_view_new_with_user_content_manager(manager);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 1100, 800);
    gtk_container_add(GTK_CONTAINER(window), view);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
    webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), kPage, NULL);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
