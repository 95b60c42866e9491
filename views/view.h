#pragma once
// What every view file uses: the framework's names, with `Signal` meaning
// the framework's reactive signal. The lesson record of the same name (a
// declared lesson signal) is reached as `LessonSignal`.
#include "schema/lesson.h"
#include "ui/ui.h"

namespace tessaloom::views {
using namespace ui;
using ui::Signal;
using LessonSignal = tessaloom::Signal;
}  // namespace tessaloom::views
