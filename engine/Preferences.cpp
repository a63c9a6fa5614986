// Preference store: the in-memory cache, its SQLite write-through file and the profile location.
#include "engine/Preferences.h"

#include <sqlite3.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <system_error>
#include <utility>
#include <variant>

#include "engine/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using Value = std::variant<int, float, std::string>;
using Cache = std::map<std::string, Value, std::less<>>;

// Written to the type column, so these numbers are part of the file format.
enum class StoredType : int { Int = 0, Float = 1, String = 2 };

// Bump when the table layout changes; a file from a newer build is left untouched.
constexpr int kSchemaVersion = 1;
// A second process on the same profile may hold the write lock briefly; wait that long, no more,
// because writes happen on the frame loop.
constexpr int kBusyTimeoutMs = 100;
constexpr std::size_t kMaxProfileName = 64;
constexpr std::string_view kProfileSuffix = ".prefs.db";
constexpr std::string_view kAppFolder = "zarn";

constexpr const char* kSqlVersion = "PRAGMA user_version";
constexpr const char* kSqlCreate =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
    "WITHOUT ROWID";
constexpr const char* kSqlLoad = "SELECT key, type, value FROM prefs";
constexpr const char* kSqlPut =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kSqlErase = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kSqlEraseAll = "DELETE FROM prefs";
constexpr const char* kSqlBegin = "BEGIN IMMEDIATE";
constexpr const char* kSqlCommit = "COMMIT";
constexpr const char* kSqlRollback = "ROLLBACK";

// Keys and profile names are arbitrary bytes; keep control characters from breaking or forging
// log lines.
std::string Printable(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) c = '?';
    }
    return out;
}

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
struct DatabaseDeleter {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;
using Database = std::unique_ptr<sqlite3, DatabaseDeleter>;

// A default-constructed string_view has a null data(), which SQLite would store as NULL, not "".
int BindText(sqlite3_stmt* s, int index, std::string_view text) {
    return sqlite3_bind_text64(s, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

int BindValue(sqlite3_stmt* s, int index, const Value& value) {
    if (const int* i = std::get_if<int>(&value)) return sqlite3_bind_int(s, index, *i);
    // NaN goes in as NULL (SQLite has no NaN); ReadValue turns it back.
    if (const float* f = std::get_if<float>(&value)) return sqlite3_bind_double(s, index, *f);
    return BindText(s, index, std::get<std::string>(value));
}

StoredType TypeOf(const Value& value) {
    if (std::holds_alternative<int>(value)) return StoredType::Int;
    if (std::holds_alternative<float>(value)) return StoredType::Float;
    return StoredType::String;
}

// Rows are checked, not trusted: the file may have been edited or written by a faulty build.
std::optional<Value> ReadValue(sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) return std::nullopt;
    const int storage = sqlite3_column_type(row, 2);
    switch (static_cast<StoredType>(sqlite3_column_int(row, 1))) {
        case StoredType::Int: {
            if (storage != SQLITE_INTEGER) return std::nullopt;
            const sqlite3_int64 v = sqlite3_column_int64(row, 2);
            if (v < INT_MIN || v > INT_MAX) return std::nullopt;
            return Value(static_cast<int>(v));
        }
        case StoredType::Float: {
            if (storage == SQLITE_NULL) return Value(std::numeric_limits<float>::quiet_NaN());
            if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) return std::nullopt;
            const double v = sqlite3_column_double(row, 2);
            if (std::isfinite(v) && std::fabs(v) > FLT_MAX) return std::nullopt;
            return Value(static_cast<float>(v));
        }
        case StoredType::String: {
            if (storage != SQLITE_TEXT) return std::nullopt;
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
            return Value(
                std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 2))));
        }
    }
    return std::nullopt;
}

// The write-through half of a file store: every call is committed (or warned about) before it returns.
class SqliteFile {
public:
    // Null, with the reason in `error`, when the file cannot serve as a store. The checks that reject
    // a file run before anything is written to it, so a rejected file is left as we found it.
    static std::unique_ptr<SqliteFile> Open(const fs::path& file, Cache& cache, std::string& error) {
        // SQLite builds with URI names on would read a relative "file:..." path as options.
        std::string name = file.string();
        if (name.rfind("file:", 0) == 0) name.insert(0, "./");
        sqlite3* raw = nullptr;
        const int rc =
            sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        Database db(raw);
        if (rc != SQLITE_OK) {
            error = db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc);
            return nullptr;
        }
        sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
        std::unique_ptr<SqliteFile> self(new SqliteFile(std::move(db), std::move(name)));
        if (!self->Setup(cache, error)) {
            cache.clear();
            return nullptr;
        }
        return self;
    }

    void Put(std::string_view key, const Value& value) {
        sqlite3_stmt* s = put_.get();
        const bool ok = BindText(s, 1, key) == SQLITE_OK &&
                        sqlite3_bind_int(s, 2, static_cast<int>(TypeOf(value))) == SQLITE_OK &&
                        BindValue(s, 3, value) == SQLITE_OK;
        if (!Run(s, ok))
            Warn(Str("cannot write key '", Printable(key), "'"), "the new value is kept in memory only");
    }

    void Erase(std::string_view key) {
        sqlite3_stmt* s = erase_.get();
        if (!Run(s, BindText(s, 1, key) == SQLITE_OK))
            Warn(Str("cannot delete key '", Printable(key), "'"), "it is deleted in memory only");
    }

    void EraseAll() {
        if (Run(begin_.get()) && Run(eraseAll_.get()) && Run(commit_.get())) return;
        const std::string reason = lastError_;
        // A half-done transaction left open would swallow every later write until close.
        if (!sqlite3_get_autocommit(db_.get())) Run(rollback_.get());
        lastError_ = reason;
        Warn("cannot delete all keys", "they are deleted in memory only");
    }

    void Checkpoint() {
        const int rc =
            sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        if (rc == SQLITE_OK) return;
        lastError_ = sqlite3_errmsg(db_.get());
        Warn("cannot checkpoint", "saved values stay in the write-ahead log");
    }

private:
    SqliteFile(Database db, std::string name) : db_(std::move(db)), name_(std::move(name)) {}

    bool Setup(Cache& cache, std::string& error) {
        Statement query;
        if (!Prepare(kSqlVersion, query) || sqlite3_step(query.get()) != SQLITE_ROW) return Fail(error);
        const int version = sqlite3_column_int(query.get(), 0);
        query.reset();
        if (version > kSchemaVersion) {
            error = Str("written by a newer build, format ", version);
            return false;
        }
        // Preparing every statement up front also proves an existing table has our layout.
        if (!Exec(kSqlCreate) || !Prepare(kSqlLoad, load_) || !Prepare(kSqlPut, put_) ||
            !Prepare(kSqlErase, erase_) || !Prepare(kSqlEraseAll, eraseAll_) || !Prepare(kSqlBegin, begin_) ||
            !Prepare(kSqlCommit, commit_) || !Prepare(kSqlRollback, rollback_))
            return Fail(error);
        if (!Load(cache, error)) return false;

        // WAL keeps each commit cheap. synchronous=NORMAL already survives a killed process; the
        // checkpoint in Save() is what also makes the latest writes safe against power loss.
        Statement mode;
        if (!Prepare("PRAGMA journal_mode=WAL", mode) || sqlite3_step(mode.get()) != SQLITE_ROW)
            return Fail(error);
        const auto* modeName = reinterpret_cast<const char*>(sqlite3_column_text(mode.get(), 0));
        if (!modeName || std::string_view(modeName) != "wal")
            Log::Warning(Str("Preferences: '", name_, "' stays in journal mode '", modeName ? modeName : "?",
                             "'; writes are still committed one by one"));
        mode.reset();
        if (!Exec("PRAGMA synchronous=NORMAL")) return Fail(error);
        if (version == 0 && !Exec(Str("PRAGMA user_version=", kSchemaVersion).c_str())) return Fail(error);
        return true;
    }

    bool Load(Cache& cache, std::string& error) {
        sqlite3_stmt* s = load_.get();
        int skipped = 0;
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            std::optional<Value> value = ReadValue(s);
            if (!value || sqlite3_column_type(s, 0) != SQLITE_TEXT) {
                ++skipped;
                continue;
            }
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            cache.insert_or_assign(std::string(key, static_cast<std::size_t>(sqlite3_column_bytes(s, 0))),
                                   std::move(*value));
        }
        if (rc != SQLITE_DONE) return Fail(error);
        // The cache holds everything now; the statement is not needed again.
        load_.reset();
        if (skipped > 0)
            Log::Warning(Str("Preferences: skipped ", skipped, " unreadable entries in '", name_, "'"));
        return true;
    }

    bool Prepare(const char* sql, Statement& out) {
        sqlite3_stmt* raw = nullptr;
        const int rc = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        out.reset(raw);
        return rc == SQLITE_OK && raw;
    }

    bool Exec(const char* sql) {
        return sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    bool Fail(std::string& error) const {
        error = sqlite3_errmsg(db_.get());
        return false;
    }

    // Steps a bound statement to completion and leaves it ready for reuse. `bound` folds in the
    // result of binding, so a failed bind is reported like a failed step.
    bool Run(sqlite3_stmt* s, bool bound = true) {
        const bool ok = bound && sqlite3_step(s) == SQLITE_DONE;
        if (!ok) lastError_ = sqlite3_errmsg(db_.get());
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return ok;
    }

    void Warn(std::string_view what, std::string_view consequence) const {
        Log::Warning(Str("Preferences: ", what, " in '", name_, "' (", lastError_, "); ", consequence));
    }

    // Declared first so it is closed after every statement is finalised.
    Database db_;
    std::string name_;
    std::string lastError_;
    Statement load_, put_, erase_, eraseAll_, begin_, commit_, rollback_;
};

template <class T>
const T* Find(const Cache& cache, std::string_view key) {
    const auto it = cache.find(key);
    return it == cache.end() ? nullptr : std::get_if<T>(&it->second);
}

// An unset or empty variable counts as absent, as shells and the XDG rules treat it.
std::optional<std::string> Env(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

}  // namespace

struct Preferences::State {
    Cache cache;
    std::unique_ptr<SqliteFile> file;  // null for a memory store

    template <class T>
    void Set(std::string_view key, T value) {
        Value stored(std::move(value));
        if (file) file->Put(key, stored);
        const auto it = cache.find(key);
        if (it != cache.end())
            it->second = std::move(stored);
        else
            cache.emplace(std::string(key), std::move(stored));
    }
};

Preferences::Preferences(std::unique_ptr<State> state) : state_(std::move(state)) {}
Preferences::~Preferences() = default;

std::unique_ptr<Preferences> Preferences::OpenMemory() {
    return std::unique_ptr<Preferences>(new Preferences(std::make_unique<State>()));
}

std::unique_ptr<Preferences> Preferences::OpenFile(const std::filesystem::path& file) {
    auto state = std::make_unique<State>();
    std::string error;
    state->file = SqliteFile::Open(file, state->cache, error);
    if (!state->file)
        Log::Warning(Str("Preferences: cannot open '", file.string(), "' as a preference store (", error,
                         "); using an in-memory store, nothing will be saved"));
    return std::unique_ptr<Preferences>(new Preferences(std::move(state)));
}

int Preferences::GetInt(std::string_view key, int def) const {
    const int* v = Find<int>(state_->cache, key);
    return v ? *v : def;
}

float Preferences::GetFloat(std::string_view key, float def) const {
    const float* v = Find<float>(state_->cache, key);
    return v ? *v : def;
}

std::string Preferences::GetString(std::string_view key, std::string_view def) const {
    const std::string* v = Find<std::string>(state_->cache, key);
    return v ? *v : std::string(def);
}

bool Preferences::HasKey(std::string_view key) const {
    return state_->cache.find(key) != state_->cache.end();
}

void Preferences::SetInt(std::string_view key, int value) {
    state_->Set(key, value);
}
void Preferences::SetFloat(std::string_view key, float value) {
    state_->Set(key, value);
}
void Preferences::SetString(std::string_view key, std::string_view value) {
    state_->Set(key, std::string(value));
}

// Goes to disk even for a key the cache lacks: an earlier failed delete or a row skipped at load
// would otherwise come back at the next open.
void Preferences::DeleteKey(std::string_view key) {
    if (state_->file) state_->file->Erase(key);
    const auto it = state_->cache.find(key);
    if (it != state_->cache.end()) state_->cache.erase(it);
}

void Preferences::DeleteAll() {
    if (state_->file) state_->file->EraseAll();
    state_->cache.clear();
}

void Preferences::Save() {
    if (state_->file) state_->file->Checkpoint();
}

bool Preferences::IsPersistent() const {
    return state_->file != nullptr;
}

std::filesystem::path PreferencesLocation::Resolve(std::optional<std::filesystem::path> commandLineDir) {
    if (commandLineDir && !commandLineDir->empty()) return *commandLineDir;
    if (auto home = Env("ZARN_HOME")) return fs::path(*home);
    if (auto xdg = Env("XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute())
        return fs::path(*xdg) / kAppFolder;
    if (auto home = Env("HOME")) return fs::path(*home) / ".local" / "share" / kAppFolder;
    std::error_code ec;
    fs::path temp = fs::temp_directory_path(ec);
    if (ec) {
        Log::Warning(Str("Preferences: no usable temp folder (", ec.message(),
                         "); keeping profiles under the working folder"));
        temp.clear();
    }
    return temp / kAppFolder;
}

bool PreferencesLocation::IsValidProfileName(std::string_view profile) {
    if (profile.empty() || profile.size() > kMaxProfileName) return false;
    for (char c : profile) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

std::optional<std::filesystem::path> PreferencesLocation::ProfileFile(const std::filesystem::path& dir,
                                                                      std::string_view profile) {
    if (!IsValidProfileName(profile)) {
        Log::Warning(Str("Preferences: profile name '", Printable(profile),
                         "' is not 1-64 characters of A-Z a-z 0-9 _ -; no profile file for it"));
        return std::nullopt;
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) Log::Warning(Str("Preferences: cannot create folder '", dir.string(), "' (", ec.message(), ")"));
    return dir / (std::string(profile) + std::string(kProfileSuffix));
}

}  // namespace engine
