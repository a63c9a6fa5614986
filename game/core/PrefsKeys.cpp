// PrefsKeys: key formats over the application's company and product names, and the boolean encoding.
#include "game/core/PrefsKeys.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/World.h"

// Joins the parts with dots, so key "volume" under company "C" and product "P" becomes
// "C.P.volume"; renaming either leaves previously saved values under the old keys.
std::string PrefsKeys::ProductKey(std::string_view key) {
    return engine::Str(engine::Application::companyName(), '.', engine::Application::productName(), '.', key);
}

std::string PrefsKeys::UserKey(std::string_view key, std::string_view user) {
    return engine::Str(engine::Application::companyName(), '.', engine::Application::productName(), '.', user,
                       '.', key);
}

void PrefsKeys::SetBool(std::string_view key, bool value) {
    engine::World::Require().prefs().SetInt(key, value ? 1 : 0);
}

// The default is passed as 1 or 0 so that one comparison serves both cases; a stored 2 reads as
// false.
bool PrefsKeys::GetBool(std::string_view key, bool defaultValue) {
    return engine::World::Require().prefs().GetInt(key, defaultValue ? 1 : 0) == 1;
}
