#pragma once
// The native file dialogs the views may open, behind a small interface so
// that main/ plugs in the platform's dialogs and tests plug in fakes. Both are
// modal: the call returns when the dialog is closed, with nothing on cancel.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tessaloom::views {

struct SaveDialogRequest {
    std::string filter_name;              // "JSON"
    std::vector<std::string> extensions;  // {"json"}
    std::optional<std::filesystem::path> start_folder;
    std::string proposed_name;
};

struct Dialogs {
    std::function<std::optional<std::filesystem::path>()> pick_folder;
    // The chosen path, a bare name already given the first extension; the
    // dialog has asked before replacing the file that path names.
    std::function<std::optional<std::filesystem::path>(const SaveDialogRequest&)> save_file;
};

}  // namespace tessaloom::views
