#pragma once
// The desktop window: GTK 3 + WebKitGTK view, the page bridge, the GLib
// scheduler of the UI framework and the native dialogs.
#include "shell/bridge_document.h"
#include "shell/glib_scheduler.h"
#include "shell/launch.h"
#include "shell/native_dialogs.h"
#include "shell/page.h"
#include "shell/web_window.h"
