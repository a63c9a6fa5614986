// Preference store: typed key-value settings, bindings and balances, one SQLite file per profile.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Holds ints, floats and strings under arbitrary UTF-8 keys (quotes, dots, braces, spaces and even
// NUL bytes are plain data). Values are typed: reading a key that holds another type returns the
// caller's default, as callers of this kind of store expect; HasKey is true whatever the type.
//
// Reads come from a cache loaded at open. With a file back end every Set and Delete is committed to
// disk before it returns, so a killed process loses nothing it was told to store; Save() only folds
// the write-ahead log into the main file (and makes the latest writes safe against power loss too).
// Nothing here throws: a file that cannot be used becomes an in-memory store, a failed write keeps
// the new value in memory, and both log a warning.
//
// Not thread-safe; each world owns its store. Two stores open on one file do not see each other's
// writes until reopened.
class Preferences {
public:
    static std::unique_ptr<Preferences> OpenMemory();
    static std::unique_ptr<Preferences> OpenFile(const std::filesystem::path& file);

    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    int GetInt(std::string_view key, int def = 0) const;
    float GetFloat(std::string_view key, float def = 0) const;
    std::string GetString(std::string_view key, std::string_view def = "") const;
    bool HasKey(std::string_view key) const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    void Save();

    // False for memory stores, including a file store that fell back to memory at open.
    bool IsPersistent() const;

private:
    struct State;
    explicit Preferences(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

// Where profiles live and which file belongs to a profile name.
struct PreferencesLocation {
    // First of: the command-line folder, $ZARN_HOME, $XDG_DATA_HOME/zarn, $HOME/.local/share/zarn,
    // <system temp>/zarn. Empty values count as unset; a relative XDG_DATA_HOME is ignored, as the
    // XDG rules require.
    static std::filesystem::path Resolve(std::optional<std::filesystem::path> commandLineDir);

    // <dir>/<profile>.prefs.db, creating dir when missing; nullopt (with a warning) for a name that
    // is not valid, so no path is ever built from an unchecked name.
    static std::optional<std::filesystem::path> ProfileFile(const std::filesystem::path& dir,
                                                            std::string_view profile);

    // 1 to 64 characters of A-Z a-z 0-9 _ -.
    static bool IsValidProfileName(std::string_view profile);
};

}  // namespace engine
