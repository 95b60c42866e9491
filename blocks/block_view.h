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

// The text under `key` of a block's JSON object, or `fallback` when it is
// missing or not text: a block shows what it can of a partial document.
inline std::string text_at(const JsonValue& v, std::string_view key, std::string fallback = {}) {
    const JsonValue* x = v.find(key);
    return x && x->is_string() ? x->as_string() : fallback;
}
}  // namespace tessaloom::blocks
