// Tests for the preference store: typed values on both back ends, durability, fallbacks, location.
#include "engine/Preferences.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <variant>
#include <vector>

#include "engine/Log.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::Preferences;
using engine::PreferencesLocation;

// A fresh folder per test, removed afterwards, so tests never see each other's files.
class TempDir {
public:
    TempDir() {
        std::random_device random;
        // The process id and two random draws keep the name apart from that of another test
        // process running at the same time. It has to be unique, because create_directories
        // accepts a folder that already exists and would silently share it.
        path_ = fs::temp_directory_path() / engine::Str("zarn-prefs-", getpid(), "-", random(), random());
        fs::create_directories(path_);
    }
    ~TempDir() {
        // The error_code overload reports a failed removal without throwing, which matters in a
        // destructor: an exception there would end the whole test run.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // A copy would hold the same path, and whichever object died first would delete the folder
    // under the other.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// A file that cannot be opened reads as an empty string, not as an error.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces whatever the file held. The stream is a temporary that closes at the end of the
// statement, so the bytes are written out before the function returns.
void WriteBytes(const fs::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs SQL on a file through a connection of its own, as another process or tool would.
void RawExec(const fs::path& file, const char* sql) {
    // ASSERT_EQ returns from the enclosing function, which must therefore be void. It ends this
    // helper, not the calling test. The open creates the file if it is missing, and sqlite3_exec
    // runs each statement of a semicolon-separated string in turn.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

using Value = std::variant<int, float, std::string>;
// The alternative held by the variant is the type under test: it picks the setter in Store and the
// one getter in ExpectHolds that must return the value.
struct Entry {
    std::string key;
    Value value;
};

// Keys are data, never SQL: quotes, wildcards, parameter markers, NULs, case and a table name.
// "nul" and "nul\0key" must stay two keys, which fails if anything measures keys by C string.
std::vector<Entry> Entries() {
    using namespace std::string_literals;
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // Strings with an embedded NUL need the s suffix. Converted from a plain literal they would
    // end at the NUL, and "nul\0key" would turn into a second "nul".
    return {
        {"volume", 7},
        {"Volume", 8},
        {"coins", INT_MAX},
        {"debt", INT_MIN},
        {"sensitivity", 0.1f},
        {"negative_zero", -0.0f},
        {"infinity", -kInf},
        {"not_a_number", std::numeric_limits<float>::quiet_NaN()},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"huge", FLT_MAX},
        {"name", "Zed"s},
        {"empty_text", ""s},
        {"unicode_text", "h\xC3\xA9llo \xE4\xB8\x96\xE7\x95\x8C"s},
        {"nul_in_text", "a\0b"s},
        {"long_text", std::string(100000, 'x')},
        {"", 1},
        {"it's", "single quote"s},
        {"\"double\"", 2},
        {"a.b.c", 3.5f},
        {"{\"json\": [1, 2]}", 4},
        {" spaced key ", 5},
        {"'); DROP TABLE prefs; --", "bobby"s},
        {"%", 6},
        {"_", 9},
        {"?1", 10},
        {":key", 11},
        {"prefs", 12},
        {"\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87", 13},
        {"nul", 14},
        {"nul\0key"s, 15},
    };
}

// Defaults the table never stores, so a wrong-type read cannot pass by accident.
constexpr int kIntDefault = -424242;
// 123.25 has an exact binary form, so the bitwise comparison in SameFloat works for the default as
// well.
constexpr float kFloatDefault = 123.25f;
constexpr std::string_view kStringDefault = "<default>";

// Compares bits because == would accept a lost sign: -0.0f is 0x80000000 and 0.0f is 0, yet they
// compare equal. Any NaN matches any other, since == is false for NaN and its payload bits do not
// matter here.
bool SameFloat(float a, float b) {
    return (std::isnan(a) && std::isnan(b)) ||
           std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// Reads the key through all three getters. The one matching the stored type must return the value
// and the other two their defaults: for {"volume", 7} that is 7, 123.25 and "<default>". A store
// that converted between types would fail here.
void ExpectHolds(const Preferences& prefs, const Entry& e) {
    SCOPED_TRACE("key '" + e.key + "'");
    EXPECT_TRUE(prefs.HasKey(e.key));
    const int* i = std::get_if<int>(&e.value);
    const float* f = std::get_if<float>(&e.value);
    const std::string* s = std::get_if<std::string>(&e.value);
    EXPECT_EQ(prefs.GetInt(e.key, kIntDefault), i ? *i : kIntDefault);
    const float gotFloat = prefs.GetFloat(e.key, kFloatDefault);
    EXPECT_TRUE(SameFloat(gotFloat, f ? *f : kFloatDefault)) << gotFloat;
    EXPECT_EQ(prefs.GetString(e.key, kStringDefault), s ? *s : std::string(kStringDefault));
}

// A variant holds one alternative at a time, so exactly one of the three setters runs.
void Store(Preferences& prefs, const Entry& e) {
    if (const int* i = std::get_if<int>(&e.value)) prefs.SetInt(e.key, *i);
    if (const float* f = std::get_if<float>(&e.value)) prefs.SetFloat(e.key, *f);
    if (const std::string* s = std::get_if<std::string>(&e.value)) prefs.SetString(e.key, *s);
}

enum class Backend { Memory, File };

// Both back ends run the same contract; Reopen() is where the file one must prove it kept everything.
class PreferencesContract : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override { Reopen(); }
    // Adds a check to each contract test: none of the keys, values or reopens may have logged a
    // warning.
    void TearDown() override { EXPECT_EQ(log_.Count(engine::LogLevel::Warning), 0); }

    // Also does the first open, when prefs_ is still null. After that a memory store is kept as it
    // is, since closing it would lose the values the tests go on to check.
    void Reopen() {
        if (prefs_ && GetParam() == Backend::Memory) return;
        // Closes the old store first. Assignment alone would open the new one while the old was
        // still alive, and the test would no longer show that values outlast a close.
        prefs_.reset();
        prefs_ = GetParam() == Backend::Memory ? Preferences::OpenMemory()
                                               : Preferences::OpenFile(dir_.Path() / "contract.prefs.db");
        ASSERT_TRUE(prefs_);
        ASSERT_EQ(prefs_->IsPersistent(), GetParam() == Backend::File);
    }

    // Members are destroyed in reverse order, so prefs_ closes its file before dir_ deletes the
    // folder. Keep the store declared last.
    TempDir dir_;
    LogCapture log_;
    std::unique_ptr<Preferences> prefs_;
};

TEST_P(PreferencesContract, KeepsTypedValuesUnderAnyKey) {
    EXPECT_FALSE(prefs_->HasKey("volume"));
    EXPECT_EQ(prefs_->GetInt("volume"), 0);
    EXPECT_EQ(prefs_->GetFloat("volume"), 0.0f);
    EXPECT_EQ(prefs_->GetString("volume"), "");
    EXPECT_EQ(prefs_->GetString("volume", kStringDefault), kStringDefault);

    const std::vector<Entry> entries = Entries();
    // All entries are stored before any is checked, so keys that collide show up. If case were
    // ignored, "Volume" would overwrite "volume", which would then read 8 instead of 7.
    for (const Entry& e : entries) Store(*prefs_, e);
    for (const Entry& e : entries) ExpectHolds(*prefs_, e);
    Reopen();
    for (const Entry& e : entries) ExpectHolds(*prefs_, e);
    EXPECT_FALSE(prefs_->HasKey("missing"));
}

TEST_P(PreferencesContract, OverwriteAndDeleteTouchOnlyTheirKey) {
    prefs_->SetInt("slot", 5);
    // The second write changes the type as well as the value. The key must end up with the text
    // alone, so GetInt falls back to its default below.
    prefs_->SetString("slot", "five");
    prefs_->SetInt("a%", 1);
    prefs_->SetInt("ab", 2);
    prefs_->SetInt("a_", 3);
    // A default string_view has a null data pointer and length zero. It must act as the empty key
    // with empty text, which is a stored value and not an absent one: GetString("") later returns
    // "" and not the default.
    prefs_->SetString(std::string_view{}, std::string_view{});
    // As a LIKE pattern, "a%" would also match "ab" and "a_". Both are checked after the reopen to
    // show that deletion compares the key literally.
    prefs_->DeleteKey("a%");
    prefs_->DeleteKey("never set");
    Reopen();
    EXPECT_EQ(prefs_->GetInt("slot", kIntDefault), kIntDefault);
    EXPECT_EQ(prefs_->GetString("slot"), "five");
    EXPECT_FALSE(prefs_->HasKey("a%"));
    EXPECT_EQ(prefs_->GetInt("ab"), 2);
    EXPECT_EQ(prefs_->GetInt("a_"), 3);
    EXPECT_TRUE(prefs_->HasKey(""));
    EXPECT_EQ(prefs_->GetString("", kStringDefault), "");

    prefs_->DeleteAll();
    // Writing straight after DeleteAll shows that the store stays usable and that the later value
    // is not swept away with the earlier ones.
    prefs_->SetFloat("after", 2.5f);
    prefs_->Save();
    Reopen();
    for (const char* key : {"slot", "ab", "a_", ""}) EXPECT_FALSE(prefs_->HasKey(key)) << key;
    EXPECT_EQ(prefs_->GetFloat("after"), 2.5f);
}

INSTANTIATE_TEST_SUITE_P(PreferencesBackends, PreferencesContract,
                         ::testing::Values(Backend::Memory, Backend::File),
                         [](const auto& info) { return info.param == Backend::Memory ? "Memory" : "File"; });

class PreferencesFile : public ::testing::Test {
protected:
    fs::path File() const { return dir_.Path() / "player.prefs.db"; }
    TempDir dir_;
};

TEST_F(PreferencesFile, WritesSurviveAKilledProcess) {
    {
        // The inner scope closes this store before the fork, so the child inherits no open
        // connection.
        auto seed = Preferences::OpenFile(File());
        seed->SetInt("kept", 1);
        seed->SetInt("gone", 2);
    }
    // The child holds no state from the parent's stores: SQLite connections must not cross a fork.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto prefs = Preferences::OpenFile(File());
        prefs->SetInt("coins", 1234);
        prefs->SetFloat("sensitivity", 0.75f);
        prefs->SetString("name", "it's me");
        prefs->DeleteKey("gone");
        // SIGKILL cannot be caught, so no destructor and no Save() runs in the child. What the
        // parent finds afterwards must have reached the file during the setter and delete calls
        // themselves.
        raise(SIGKILL);
        // Reached only if the signal did not end the process. The exit then fails the WIFSIGNALED
        // check, and _exit keeps the child from running the test program's exit handlers.
        _exit(3);
    }
    int status = 0;
    // Waiting for the child to end means its file locks are gone before the parent opens the store
    // again.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    auto prefs = Preferences::OpenFile(File());
    ASSERT_TRUE(prefs->IsPersistent());
    EXPECT_EQ(prefs->GetInt("coins"), 1234);
    EXPECT_EQ(prefs->GetFloat("sensitivity"), 0.75f);
    EXPECT_EQ(prefs->GetString("name"), "it's me");
    EXPECT_EQ(prefs->GetInt("kept"), 1);
    EXPECT_FALSE(prefs->HasKey("gone"));
}

// After Save() the main file alone holds everything, which is what a backup or cloud copy takes.
TEST_F(PreferencesFile, SaveFoldsWritesIntoTheMainFile) {
    auto prefs = Preferences::OpenFile(File());
    prefs->SetInt("coins", 77);
    prefs->SetString("binding.fire", "Mouse0");
    prefs->Save();
    const fs::path copy = dir_.Path() / "copy.prefs.db";
    // Copies the main file alone while the store is still open. Data sitting in a side file, such
    // as a write-ahead log, would be missing from the copy.
    fs::copy_file(File(), copy);

    auto restored = Preferences::OpenFile(copy);
    ASSERT_TRUE(restored->IsPersistent());
    EXPECT_EQ(restored->GetInt("coins"), 77);
    EXPECT_EQ(restored->GetString("binding.fire"), "Mouse0");
}

TEST_F(PreferencesFile, UnusableFileFallsBackToMemoryAndIsLeftAlone) {
    struct Case {
        const char* name;
        std::function<fs::path(const fs::path& dir)> make;
    };
    // Each maker sets up one kind of bad path below the given folder and returns it. The names
    // differ, so all cases can share the same folder.
    const std::vector<Case> cases = {
        {"garbage bytes",
         [](const fs::path& dir) {
             std::string bytes;
             // Fixed, repeatable bytes that start 11, 48, 85 and so do not form the header of an
             // SQLite database.
             for (int i = 0; i < 4096; ++i) bytes += static_cast<char>((i * 37 + 11) % 251);
             WriteBytes(dir / "garbage.prefs.db", bytes);
             return dir / "garbage.prefs.db";
         }},
        {"a folder",
         [](const fs::path& dir) {
             fs::create_directory(dir / "folder.prefs.db");
             return dir / "folder.prefs.db";
         }},
        {"missing parent folder", [](const fs::path& dir) { return dir / "no" / "such" / "p.prefs.db"; }},
        {"newer format",
         [](const fs::path& dir) {
             // Our own layout, so only the format number can make it unusable.
             RawExec(dir / "newer.prefs.db",
                     "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
                     "WITHOUT ROWID; PRAGMA user_version=99");
             return dir / "newer.prefs.db";
         }},
        {"foreign table",
         [](const fs::path& dir) {
             RawExec(dir / "foreign.prefs.db", "CREATE TABLE prefs(id INTEGER, blob BLOB)");
             return dir / "foreign.prefs.db";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = c.make(dir_.Path());
        // False for the folder and for the missing path, which have no bytes to compare.
        const bool regular = fs::is_regular_file(file);
        const std::string before = regular ? ReadBytes(file) : "";
        {
            // This scope closes the store before the file is read again, so a change made while
            // closing would be noticed too.
            LogCapture log;
            auto prefs = Preferences::OpenFile(file);
            ASSERT_TRUE(prefs);
            EXPECT_FALSE(prefs->IsPersistent());
            EXPECT_TRUE(log.ContainsWarning("in-memory")) << (log.Lines().empty() ? "" : log.Lines()[0].text);
            prefs->SetInt("coins", 9);
            prefs->Save();
            EXPECT_EQ(prefs->GetInt("coins"), 9);
        }
        if (regular) {
            EXPECT_EQ(ReadBytes(file), before);
        }
    }
}

// A file edited by hand or written by a faulty build: bad rows are skipped, good ones still load.
TEST_F(PreferencesFile, UnreadableRowsAreSkippedWithAWarning) {
    // Opening and closing once creates the table that the raw INSERTs need.
    Preferences::OpenFile(File()).reset();
    // The columns are key, type and value. Only 'good' is readable. The others hold text under
    // type 0, 2^40, which does not fit an int, an unknown type 7, 1e300, which is far above the
    // largest float of about 3.4e38, and a key that is a BLOB instead of text.
    RawExec(File(),
            "INSERT INTO prefs VALUES('good', 0, 5);"
            "INSERT INTO prefs VALUES('text_as_int', 0, 'five');"
            "INSERT INTO prefs VALUES('too_big', 0, 1099511627776);"
            "INSERT INTO prefs VALUES('unknown_type', 7, 1);"
            "INSERT INTO prefs VALUES('float_too_big', 1, 1e300);"
            "INSERT INTO prefs VALUES(CAST('blob_key' AS BLOB), 0, 1);");
    LogCapture log;
    auto prefs = Preferences::OpenFile(File());
    ASSERT_TRUE(prefs->IsPersistent());
    EXPECT_TRUE(log.ContainsWarning("skipped 5 unreadable"));
    EXPECT_EQ(prefs->GetInt("good"), 5);
    for (const char* key : {"text_as_int", "too_big", "unknown_type", "float_too_big", "blob_key"})
        EXPECT_FALSE(prefs->HasKey(key)) << key;

    // Deleting a key the cache never held still clears it from the file.
    prefs->DeleteKey("unknown_type");
    // The store is closed and the log cleared so that the next warning comes from a fresh load.
    // With one of the five bad rows deleted, it must count four.
    prefs.reset();
    log.Clear();
    prefs = Preferences::OpenFile(File());
    EXPECT_TRUE(log.ContainsWarning("skipped 4 unreadable"));
}

TEST_F(PreferencesFile, FailedWriteWarnsAndKeepsTheValueInMemory) {
    auto prefs = Preferences::OpenFile(File());
    prefs->SetInt("coins", 10);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once without changing any data, so the store's own
    // writes fail until the rollback.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        LogCapture log;
        prefs->SetInt("coins", 25);
        EXPECT_TRUE(log.ContainsWarning("'coins'"));
        EXPECT_EQ(prefs->GetInt("coins"), 25);
        log.Clear();
        prefs->DeleteAll();
        EXPECT_TRUE(log.ContainsWarning("delete all"));
        // The deletion holds in memory although the file could not be changed, just as the new
        // value 25 did above.
        EXPECT_FALSE(prefs->HasKey("coins"));
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // Once the lock is gone the store writes again.
    LogCapture log;
    prefs->SetInt("gems", 3);
    prefs.reset();
    prefs = Preferences::OpenFile(File());
    EXPECT_EQ(prefs->GetInt("gems"), 3);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

TEST(PreferencesProfile, AcceptsOnlySafeNames) {
    using namespace std::string_literals;
    struct Case {
        std::string name;
        bool valid;
    };
    // The lengths 64 and 65 sit on either side of the limit. "nul\0x" has five characters, but
    // code that read it as a C string would see the acceptable name "nul".
    const std::vector<Case> cases = {
        {"a", true},
        {"Player_1", true},
        {"red-team", true},
        {std::string(64, 'z'), true},
        {"", false},
        {std::string(65, 'z'), false},
        {".", false},
        {"..", false},
        {"../escape", false},
        {"a/b", false},
        {"/root", false},
        {"a\\b", false},
        {"C:", false},
        {"dot.name", false},
        {"with space", false},
        {"~", false},
        {"caf\xC3\xA9", false},
        {"nul\0x"s, false},
        {"line\nbreak", false},
    };
    TempDir temp;
    // Neither folder exists yet, so the first valid name also shows that ProfileFile creates the
    // whole chain.
    const fs::path dir = temp.Path() / "profiles" / "nested";
    for (const Case& c : cases) {
        SCOPED_TRACE("profile '" + c.name + "'");
        LogCapture log;
        const std::optional<fs::path> file = PreferencesLocation::ProfileFile(dir, c.name);
        EXPECT_EQ(PreferencesLocation::IsValidProfileName(c.name), c.valid);
        if (c.valid) {
            ASSERT_TRUE(file);
            EXPECT_EQ(*file, dir / (c.name + ".prefs.db"));
            EXPECT_TRUE(fs::is_directory(dir));
        } else {
            EXPECT_FALSE(file);
            EXPECT_TRUE(log.ContainsWarning("profile name"));
            // The rejected name "line\nbreak" must not put a raw line break into the log, where it
            // would look like a second entry.
            EXPECT_FALSE(log.Contains("\n"));
        }
    }
}

// Sets variables for one scope and puts back whatever was there before.
class EnvGuard {
public:
    // A null value removes the variable, while "" sets it to empty. The cases below rely on that
    // difference. The old value is remembered before the change.
    void Set(const char* name, const char* value) {
        Remember(name);
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvGuard() {
        // Goes backwards because a variable set twice has two entries. With HOME at /a, then set
        // to /b and /c, the list holds /a and /b; undoing in reverse ends on /a.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

private:
    void Remember(const char* name) {
        const char* old = std::getenv(name);
        // Copies the text, because a later setenv may invalidate the pointer from getenv. An empty
        // optional means the variable was not set at all.
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(PreferencesLocation, ResolveTakesTheFirstSettingThatIsPresent) {
    TempDir temp;
    const std::string tmp = temp.Path().string();
    struct Case {
        const char* name;
        std::optional<fs::path> commandLine;
        const char* zarnHome;
        const char* xdg;
        const char* home;
        fs::path expected;
    };
    // Each case drops or spoils the setting that won before, so the next in line must take over.
    // The command line and ZARN_HOME are used as given, while the XDG and HOME paths get a
    // subfolder appended.
    const std::vector<Case> cases = {
        {"command line wins", fs::path("/cli"), "/zh", "/xdg", "/home/u", "/cli"},
        {"then ZARN_HOME", std::nullopt, "/zh", "/xdg", "/home/u", "/zh"},
        {"empty command line is absent", fs::path(), "/zh", "/xdg", "/home/u", "/zh"},
        {"then XDG_DATA_HOME", std::nullopt, nullptr, "/xdg", "/home/u", "/xdg/zarn"},
        {"empty ZARN_HOME is absent", std::nullopt, "", "/xdg", "/home/u", "/xdg/zarn"},
        {"relative XDG_DATA_HOME is ignored", std::nullopt, nullptr, "rel", "/home/u",
         "/home/u/.local/share/zarn"},
        {"then HOME", std::nullopt, nullptr, nullptr, "/home/u", "/home/u/.local/share/zarn"},
        {"then the temp folder", std::nullopt, nullptr, nullptr, nullptr, fs::path(tmp) / "zarn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnvGuard env;
        // The standard library looks for the temp folder in TMPDIR, so the last case has a known
        // answer on any machine.
        env.Set("TMPDIR", tmp.c_str());
        env.Set("ZARN_HOME", c.zarnHome);
        env.Set("XDG_DATA_HOME", c.xdg);
        env.Set("HOME", c.home);
        EXPECT_EQ(PreferencesLocation::Resolve(c.commandLine), c.expected);
    }
}

}  // namespace
