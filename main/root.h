#pragma once
// The root component: owns the state the whole program shares and starts
// the link to the lesson-generation daemon once.
#include <memory>

#include "ui/ui.h"
#include "views/dialogs.h"

namespace tessaloom {

struct RootProps {
  std::shared_ptr<const views::Dialogs> dialogs;  // the window's native dialogs
  bool operator==(const RootProps&) const = default;
};

ui::Node Root(const RootProps& props);

}  // namespace tessaloom
