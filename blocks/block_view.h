#pragma once
// What every block component file uses: the framework's names, with `Signal`
// meaning the framework's reactive signal (the lesson record of that name is
// `LessonSignal`).
#include "schema/lesson.h"
#include "ui/ui.h"

namespace tessaloom::blocks {
using namespace ui;
using ui::Signal;
using LessonSignal = tessaloom::Signal;
}  // namespace tessaloom::blocks
