#include "views/sections/save_lesson.h"

#include "platform/default_extension.h"
#include "platform/home.h"
#include "platform/make_folders.h"
#include "platform/utf8.h"
#include "session/lesson_file.h"
#include "session/lesson_session.h"
#include "session/slugify.h"

namespace tessaloom::views {

std::string file_name_safe(std::string_view id) {
    std::string out;
    out.reserve(id.size());
    if (id.starts_with("..")) {
        out += '-';
        id.remove_prefix(2);
    }
    for (char c : id) {
        const auto b = static_cast<unsigned char>(c);
        const bool separator = c == '/' || c == '\\';
        const bool control = b < 0x20 || b == 0x7f;
        out += separator || control ? '-' : c;
    }
    return out;
}

namespace {

// Read, written and entered by the user alone, as the settings folder is.
constexpr mode_t kPrivateFolderMode = 0700;

// The dialog's one filter, and the extension a bare chosen name gets.
constexpr std::string_view kExtension = "json";

// The longest start of `text` that fits in `bytes` without splitting a
// UTF-8 sequence.
std::string_view utf8_prefix(std::string_view text, std::size_t bytes) {
    if (text.size() <= bytes) return text;
    std::size_t end = bytes;
    // Step back over continuation bytes to the start of the cut character.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

}  // namespace

std::string proposed_file_name(const Lesson& lesson) {
    // File systems refuse names longer than 255 bytes: the part before the id
    // gives way first, then the id itself; ".json" always stays.
    constexpr std::size_t kMaxName = 255;
    const std::string ending = "." + std::string(kExtension);
    const std::size_t room = kMaxName - ending.size();
    const std::string id(utf8_prefix(file_name_safe(lesson.id), room));
    const std::string slug = slugify(lesson.title);
    const std::size_t slug_room = id.size() + 1 < room ? room - id.size() - 1 : 0;
    const std::string_view kept = utf8_prefix(slug, slug_room);
    return kept.empty() ? id + ending : std::string(kept) + "-" + id + ending;
}

void save_lesson_as_json(const Signal<std::optional<JsonValue>>& lesson_json,
                         const Signal<std::optional<std::string>>& save_message, const Dialogs& dialogs) {
    const std::optional<JsonValue> current = lesson_json.peek();
    if (!current) {
        save_message.set("Không có bài học để lưu.");
        return;
    }
    auto lesson = read_lesson(*current);
    if (!lesson) {
        save_message.set("Bài học không hợp lệ: " + lesson.error().text());
        return;
    }

    SaveDialogRequest request;
    request.filter_name = "JSON";
    request.extensions = {std::string(kExtension)};
    request.proposed_name = proposed_file_name(*lesson);
    if (auto home = known_home_folder()) {
        // The dialog opens in the folder only when it exists, and a lesson
        // saved under the proposed name must land where the library looks:
        // it is made here, private to the user like the settings folder
        // beside it. When it cannot be made the dialog is offered it all the
        // same and opens where the platform puts it.
        request.start_folder = *home / ".tessaloom" / "lessons";
        (void)make_folders(*request.start_folder, kPrivateFolderMode);
    }
    const LessonFile file = new_lesson_file(new_lesson_session(std::move(*lesson)));

    std::optional<std::filesystem::path> chosen;
    if (dialogs.save_file) chosen = dialogs.save_file(request);
    if (!chosen) {
        save_message.set("Đã hủy — chưa lưu file.");
        return;
    }
    // The dialog returns a bare name already completed, and has asked before
    // replacing the file the completed name points to; completing it here
    // leaves such a path as it is and gives any other dialog the same rule.
    auto saved = save_lesson_file(file, with_default_extension(std::move(*chosen), kExtension));
    if (!saved) {
        save_message.set("Lưu thất bại: " + saved.error());
        return;
    }
    save_message.set("Đã lưu: " + utf8_lossy(saved->native()));
}

}  // namespace tessaloom::views
