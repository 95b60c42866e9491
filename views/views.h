#pragma once
// The views of the window: App with its header, toast, palette and lesson
// library, the mode rule, the style sheets and the dialogs interface.
#include "views/app.h"
#include "views/command_palette.h"
#include "views/dialogs.h"
#include "views/escape_toast.h"
#include "views/gate_mode_switch.h"
#include "views/header.h"
#include "views/library/library_overlay.h"
#include "views/library/library_rows.h"
#include "views/library/library_scan.h"
#include "views/mode.h"
#include "views/style_sheets.h"
#include "views/unicode_lower.h"
#include "views/view.h"
