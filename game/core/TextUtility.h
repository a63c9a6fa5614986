// TextUtility: the game's small string helpers (label splitting, clock text, random names).
#pragma once

#include <string>
#include <string_view>

class TextUtility {
public:
    // The characters RandomString draws from, as the game has always used them: 62 entries, with
    // 'o', 'u' and 'w' twice and no 'i', 'j', 'k'. Names made by older builds depend on it.
    static constexpr std::string_view kRandomStringAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghlmnopqrustowuvwxyz";

    // Upper-cases the first character and puts a blank before every later upper-case one
    // ("fullScreenWindow" gives "Full Screen Window"); an empty text comes back as it is.
    static std::string SplitWords(std::string_view text);
    // "mm:ss" with each number rounded to a whole and at least two digits (3 and 7 give "03:07").
    static std::string FormatTime(float minutes, float seconds);
    // `format` with every "{0}" replaced by `arg0` and every "{1}" by `arg1`, in one pass (an argument
    // holding a placeholder is not expanded again); other braces stay as they are.
    static std::string Format(std::string_view format, std::string_view arg0, std::string_view arg1 = {});
    // `length` characters drawn uniformly from kRandomStringAlphabet with the world's generator.
    static std::string RandomString(int length);
};
