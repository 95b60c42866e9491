#pragma once
// Starts the window with a root component and runs the UI thread's loop.
#include <functional>

#include "ui/node.h"
#include "ui/runtime.h"

typedef struct _GtkWindow GtkWindow;

namespace tessaloom::shell {

// What the root needs of the window it is shown in.
struct LaunchContext {
  GtkWindow* window;  // parent of the native dialogs
};

// Creates the window, the GLib scheduler and the runtime, mounts the node
// `make_root` returns, and runs until the window is closed; then the process
// ends. Never returns.
[[noreturn]] void launch(const std::function<ui::Node(const LaunchContext&)>& make_root);

}  // namespace tessaloom::shell
