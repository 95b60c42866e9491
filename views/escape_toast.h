#pragma once
// The notice shown when leaving the learner mode would drop an answer.
#include "ui/ui.h"

namespace tessaloom::views {

struct EscapeToastProps {
    ui::Callback<void()> on_abandon;
    ui::Callback<void()> on_close;
    bool operator==(const EscapeToastProps&) const = default;
};

ui::Node EscapeToast(const EscapeToastProps& props);

}  // namespace tessaloom::views
