#pragma once
// The player's save action: the current lesson document, with a fresh
// session, into a lesson file the author picks in the native save dialog.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "schema/json_value.h"
#include "views/dialogs.h"
#include "views/view.h"

namespace tessaloom::views {

// Reads `lesson_json` once, asks for a destination and writes the file; its
// one outcome goes into `save_message` as a status text. Modal: it returns
// when the dialog is closed and the file written.
void save_lesson_as_json(const Signal<std::optional<JsonValue>>& lesson_json,
                         const Signal<std::optional<std::string>>& save_message, const Dialogs& dialogs);

// The id as it may stand in a file name: path separators, control
// characters and a leading ".." become "-", so a generated id can neither
// leave the chosen folder nor hide control characters in the dialog.
std::string file_name_safe(std::string_view id);

// "{slug}-{id}.json", or "{id}.json" when the title has no slug.
std::string proposed_file_name(const Lesson& lesson);

}  // namespace tessaloom::views
