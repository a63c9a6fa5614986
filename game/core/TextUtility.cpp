// TextUtility: word splitting, the two-digit clock format and random strings from the world's generator.
#include "game/core/TextUtility.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "engine/Random.h"
#include "engine/World.h"

namespace {
// One "00" field: rounded half away from zero, at least two digits, the sign kept unless the
// rounded value is zero.
std::string TwoDigits(float value) {
    const double rounded = std::isfinite(value) ? std::round(static_cast<double>(value)) : 0.0;
    if (rounded == 0.0) return "00";
    char buffer[48];
    // A minus sign takes one place of the field width.
    std::snprintf(buffer, sizeof buffer, rounded < 0 ? "%03.0f" : "%02.0f", rounded);
    return buffer;
}
}  // namespace

std::string TextUtility::SplitWords(std::string_view text) {
    if (text.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size() * 2);
    out += static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (std::isupper(static_cast<unsigned char>(text[i]))) out += ' ';
        out += text[i];
    }
    return out;
}

std::string TextUtility::FormatTime(float minutes, float seconds) {
    return TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

std::string TextUtility::RandomString(int length) {
    std::string out;
    if (length <= 0) return out;
    out.reserve(static_cast<std::size_t>(length));
    engine::Random& random = engine::World::Require().random();
    const int count = static_cast<int>(kRandomStringAlphabet.size());
    for (int i = 0; i < length; ++i)
        out += kRandomStringAlphabet[static_cast<std::size_t>(random.Range(0, count))];
    return out;
}

std::string TextUtility::Format(std::string_view format, std::string_view arg0, std::string_view arg1) {
    std::string out;
    out.reserve(format.size() + arg0.size() + arg1.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '{' && i + 2 < format.size() && format[i + 2] == '}' &&
            (format[i + 1] == '0' || format[i + 1] == '1')) {
            out += format[i + 1] == '0' ? arg0 : arg1;
            i += 2;
        } else {
            out += format[i];
        }
    }
    return out;
}
