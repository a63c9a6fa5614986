// PrefsKeys: how the game forms its preference-store keys and how it stores booleans there.
#pragma once

#include <string>
#include <string_view>

// Every key the game keeps in the preference store goes through here, so that two products (or two
// players on one device) never share a key.
class PrefsKeys {
public:
    // "{company}.{product}.{key}".
    static std::string ProductKey(std::string_view key);
    // "{company}.{product}.{user}.{key}", the user being the nickname.
    static std::string UserKey(std::string_view key, std::string_view user);

    // Booleans are stored as the integers 1 and 0.
    static void SetBool(std::string_view key, bool value);
    static bool GetBool(std::string_view key, bool defaultValue);
};
