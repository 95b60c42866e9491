#pragma once
// Starts the window with a root component and runs the UI thread's loop.
#include <functional>
#include <memory>

#include "ui/node.h"
#include "ui/runtime.h"

typedef struct _GtkWindow GtkWindow;

namespace tessaloom::shell {

// Runs a job on the UI thread once the first page has been painted (at
// once when it has been), or after a bound if the window is never painted.
using AfterFirstPaint = std::function<void(std::function<void()>)>;

// What the root needs of the window it is shown in.
struct LaunchContext {
    GtkWindow* window;  // parent of the native dialogs
    // For start-up work that would compete with the first page for the
    // machine: starting the lesson-generation daemon.
    std::shared_ptr<const AfterFirstPaint> after_first_paint;
};

// Creates the window, the GLib scheduler and the runtime, mounts the node
// `make_root` returns, and runs until the window is closed; then the process
// ends. Never returns.
[[noreturn]] void launch(const std::function<ui::Node(const LaunchContext&)>& make_root);

}  // namespace tessaloom::shell
