#pragma once
// A small modal list of commands, opened from the keyboard and filtered by typing.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/ui.h"
#include "views/mode.h"

namespace tessaloom::views {

enum class PaletteCommand : std::uint8_t { SwitchToAuthor, SwitchToLearner, SaveLesson, OpenLibrary };

inline constexpr std::array<PaletteCommand, 4> kAllPaletteCommands = {PaletteCommand::SwitchToAuthor,
                                                                      PaletteCommand::SwitchToLearner,
                                                                      PaletteCommand::SaveLesson,
                                                                      PaletteCommand::OpenLibrary};

std::string_view label(PaletteCommand command);

// Whether a row is offered: not the switch to the current mode, and, for a
// non-empty lowered query, only when the lowered label contains it.
bool command_visible(PaletteCommand command, Mode mode, std::string_view lowered_query);

struct CommandPaletteProps {
    ui::Signal<bool> palette_open;
    ui::Signal<Mode> mode;
    ui::Callback<void(PaletteCommand)> on_command;
    bool operator==(const CommandPaletteProps&) const = default;
};

ui::Node CommandPalette(const CommandPaletteProps& props);

}  // namespace tessaloom::views
