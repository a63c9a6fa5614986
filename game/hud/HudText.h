// HudText: the upper-casing the HUD applies to room, mode and team names.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace Zarn::Runtime::UI {

// ASCII letters only: names are typed by players, and other bytes (UTF-8 sequences) pass unchanged.
inline std::string UpperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace Zarn::Runtime::UI
