#include "shell/launch.h"

#include <gtk/gtk.h>

#include <cstdlib>

#include "shell/bridge_document.h"
#include "shell/glib_scheduler.h"
#include "shell/web_window.h"

namespace tessaloom::shell {

void launch(const std::function<ui::Node(const LaunchContext&)>& make_root) {
  // The program defines no command-line arguments, so GTK gets none either.
  gtk_init(nullptr, nullptr);

  // Everything lives until the process ends: the daemon task and pool threads
  // may still hold handles when the window closes, so nothing is torn down.
  auto* scheduler = new GlibScheduler();
  BridgeDocument* document = nullptr;
  auto* window = new WebWindow(WebWindowHooks{
      .on_ready = {},
      .on_event = [&document](std::string_view json) {
        if (document != nullptr) document->deliver(json);
      },
      .on_closed = [] { gtk_main_quit(); },
      .on_page_reloaded = [&document] {
        if (document != nullptr) document->rebuild();
      },
  });
  document = new BridgeDocument(*window);
  auto* runtime = new ui::Runtime(*scheduler, *document);
  runtime->mount(make_root(LaunchContext{window->gtk_window()}));

  gtk_main();
  std::fflush(nullptr);
  // Closing the window ends the program; the daemon child is left to notice
  // its closed standard input by itself.
  std::_Exit(0);
}

}  // namespace tessaloom::shell
