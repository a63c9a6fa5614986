// VisualStyle: the character style and mission mode chosen in the single-player main menu.
#pragma once

#include "game/core/GameEnums.h"

// Kept per world; both start at their first value.
class VisualStyle {
public:
    enum class Style { Realistic = 0, Horror = 1, Cubic = 2 };
    enum class MenuMode { FreeForAll = 0, HostageRescue = 1 };

    static Style SelectedStyle();
    static void SetSelectedStyle(Style style);
    static MenuMode SelectedMenuMode();
    static void SetSelectedMenuMode(MenuMode mode);
};

ZARN_ENUM_NAMES(VisualStyle::Style, {VisualStyle::Style::Realistic, "Realistic"},
                {VisualStyle::Style::Horror, "Horror"}, {VisualStyle::Style::Cubic, "Cubic"});
ZARN_ENUM_NAMES(VisualStyle::MenuMode, {VisualStyle::MenuMode::FreeForAll, "FreeForAll"},
                {VisualStyle::MenuMode::HostageRescue, "HostageRescue"});
