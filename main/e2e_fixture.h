#pragma once
// A test-only page for the end-to-end suite: the page pieces whose real
// homes (lesson texts, number fields, draggable rows) are not on the start
// screen. Shown only when the test run asks for it through the automation
// variables; an ordinary start never sees it.
#include <optional>

#include "ui/node.h"

namespace tessaloom {

// The fixture's root when TESSALOOM_AUTOMATION=1 and TESSALOOM_E2E_FIXTURE=1.
std::optional<ui::Node> e2e_fixture_root();

}  // namespace tessaloom
