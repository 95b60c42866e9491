#pragma once
// The views of the window: App with its header, toast, palette and lesson
// library, the mode rule, the style sheets, the dialogs interface, and the
// author page with its cards.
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
#include "views/model_setup.h"
#include "views/section.h"
#include "views/sections/live.h"
#include "views/sections/scope.h"
#include "views/sections/setup.h"
#include "views/skeletons.h"
#include "views/spa.h"
#include "views/style_sheets.h"
#include "views/view.h"
