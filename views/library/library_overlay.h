#pragma once
// The lesson library: a modal list of the lesson files of one folder, with a
// filter and two orders. It only lists; nothing in it opens or changes a file.
#include <filesystem>
#include <optional>
#include <string>

#include "ui/ui.h"
#include "views/library/library_rows.h"
#include "views/library/library_scan.h"

namespace tessaloom::views {

struct LibraryOverlayProps {
    std::filesystem::path folder;
    ui::Callback<void()> on_close;
    bool operator==(const LibraryOverlayProps&) const = default;
};

ui::Node LibraryOverlay(const LibraryOverlayProps& props);

// Hook: scans `folder` once on the pool for blocking work, the listing and
// then each file as a job of its own; the scan stops at the next file once
// the component is gone. Absent while the scan runs; a job that did not
// complete gives one TransientRead item carrying the task's failure.
std::optional<LibraryScan> load_library(const std::filesystem::path& folder);

// Hook: the consumer of the filter queue. Each text sent waits 100 ms and
// then becomes `applied`, one after another, none merged or dropped. Only
// `applied` is written: the field keeps what the user is typing.
ui::Channel<std::string> apply_filter_later(ui::Signal<LibraryFilter> filter);

}  // namespace tessaloom::views
