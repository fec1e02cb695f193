#include "engine/prefs/player_prefs.h"

#include <sqlite3.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <unordered_map>
#include <utility>
#include <variant>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/storage_folders.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// The variant index is what the type column holds, so files stay readable: never reorder.
using Value = std::variant<int, float, std::string>;
constexpr int kSchemaVersion = 1;

struct Store {
  std::unordered_map<std::string, Value> values;
  fs::path path;
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;
  int batchDepth = 0;
  // A write of the open batch failed: the rest of it stays in memory and none of it is
  // stored, so the file never holds half a batch.
  bool batchFailed = false;
  // The file holds exactly what `values` does, so a write of the value a key already
  // has can be left out. Lost for the session once anything fails to be stored.
  bool inSync = false;

  // Statements are finalised first, because sqlite3_close refuses a connection that still has
  // some. Both calls accept null, so closing twice or after a half-finished attach works.
  void closeDb() {
    for (sqlite3_stmt** st : {&upsert, &remove, &removeAll}) {
      sqlite3_finalize(*st);
      *st = nullptr;
    }
    sqlite3_close(db);
    db = nullptr;
  }
  ~Store() { closeDb(); }
};

Store& store() {
  static Store s;
  return s;
}

// Broken: opens but is no store of ours, so it is moved aside. Unreadable: cannot be
// opened or read (permissions, I/O), which says nothing about its contents: it is left as
// it is. Unwritable: read, but changes cannot be saved.
enum class Outcome { Ok, Broken, Unreadable, Unwritable };
struct Attempt {
  Outcome outcome;
  std::string reason;
  // Every row of the file was read into the values.
  bool whole = true;
};

bool present(const fs::path& p) {
  std::error_code ec;
  // The link itself is examined, not its target, so a dangling symlink still counts as a taken
  // name.
  return fs::exists(fs::symlink_status(p, ec));
}

// Only a file whose contents make no sense is moved aside. Permissions, I/O errors, a busy
// or out-of-memory failure say nothing about the file, so it stays where it is.
Outcome readFailure(int rc) {
  switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
    case SQLITE_ERROR:  // tables of some other program
      return Outcome::Broken;
    default:
      return Outcome::Unreadable;
  }
}

// The default is the reverse of readFailure: a full disk or a read-only folder does not condemn
// the file, so only two codes do.
Outcome writeFailure(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? Outcome::Broken
                                                               : Outcome::Unwritable;
}

std::string columnText(sqlite3_stmt* st, int column) {
  // The text is fetched before its byte count, since the fetch may convert the value and change
  // the length. Using the count keeps any zero bytes inside the string.
  const unsigned char* text = sqlite3_column_text(st, column);
  if (!text) return {};
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<size_t>(sqlite3_column_bytes(st, column)));
}

// Adds one key, type, value row to the map, or returns false so that attach counts it as skipped.
// An integer row holding 3000000000 is refused, being above 2147483647, where a plain cast would
// silently give another number.
bool loadRow(sqlite3_stmt* st, std::unordered_map<std::string, Value>& out) {
  if (sqlite3_column_type(st, 0) != SQLITE_TEXT) return false;
  std::string key = columnText(st, 0);
  switch (sqlite3_column_int(st, 1)) {
    case 0: {
      sqlite3_int64 v = sqlite3_column_int64(st, 2);
      if (sqlite3_column_type(st, 2) != SQLITE_INTEGER || v < std::numeric_limits<int>::min() ||
          v > std::numeric_limits<int>::max())
        return false;
      out.insert_or_assign(std::move(key), static_cast<int>(v));
      return true;
    }
    case 1:
      // SQLite turns a bound NaN into NULL; read it back as the NaN it was.
      out.insert_or_assign(std::move(key), sqlite3_column_type(st, 2) == SQLITE_NULL
                                               ? std::numeric_limits<float>::quiet_NaN()
                                               : static_cast<float>(sqlite3_column_double(st, 2)));
      return true;
    case 2:
      out.insert_or_assign(std::move(key), columnText(st, 2));
      return true;
    default:
      return false;
  }
}

// Opens `file` into store().db and reads its rows into `values`. On anything but Ok the
// database is closed again; `values` then holds whatever could be read.
Attempt attach(const fs::path& file, std::unordered_map<std::string, Value>& values) {
  Store& s = store();
  bool existed = present(file);
  int rc =
      sqlite3_open_v2(file.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto fail = [&](Outcome outcome, std::string reason) {
    s.closeDb();
    return Attempt{outcome, std::move(reason)};
  };
  if (rc != SQLITE_OK) {
    // A folder in the file's place is in the way for good; a file that cannot be opened
    // may be the player's store behind the wrong permissions.
    std::error_code ec;
    Outcome outcome = !existed                     ? Outcome::Unwritable
                      : fs::is_directory(file, ec) ? Outcome::Broken
                                                   : Outcome::Unreadable;
    int err = s.db ? sqlite3_system_errno(s.db) : 0;
    return fail(outcome, err ? std::strerror(err) : sqlite3_errstr(rc));
  }
  sqlite3_extended_result_codes(s.db, 1);
  sqlite3_busy_timeout(s.db, 2000);

  auto query = [&](const char* sql, auto&& onRow) -> int {
    sqlite3_stmt* st = nullptr;
    int r = sqlite3_prepare_v2(s.db, sql, -1, &st, nullptr);
    if (r == SQLITE_OK)
      while ((r = sqlite3_step(st)) == SQLITE_ROW) onRow(st);
    sqlite3_finalize(st);
    return r == SQLITE_DONE ? SQLITE_OK : r;
  };

  std::string check;
  rc = query("PRAGMA quick_check", [&](sqlite3_stmt* st) {
    if (check.empty()) check = columnText(st, 0);
  });
  if (rc != SQLITE_OK) return fail(readFailure(rc), sqlite3_errmsg(s.db));
  if (check != "ok") return fail(Outcome::Broken, "integrity check: " + check);

  bool hasTable = false;
  int skipped = 0;
  rc = query("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'",
             [&](sqlite3_stmt*) { hasTable = true; });
  if (rc != SQLITE_OK) return fail(readFailure(rc), sqlite3_errmsg(s.db));
  int storedVersion = 0;
  rc = query("PRAGMA user_version",
             [&](sqlite3_stmt* st) { storedVersion = sqlite3_column_int(st, 0); });
  if (rc != SQLITE_OK) return fail(readFailure(rc), sqlite3_errmsg(s.db));
  if (hasTable) {
    rc = query("SELECT key, type, value FROM prefs", [&](sqlite3_stmt* st) {
      if (!loadRow(st, values)) ++skipped;
    });
    if (rc != SQLITE_OK) return fail(readFailure(rc), sqlite3_errmsg(s.db));
    if (skipped > 0)
      Log::Warning("preferences: skipped ", skipped, " entries of unknown form in '", file.string(),
                   "'");
  }

  // Writing the schema (in one transaction) doubles as a probe: a folder that takes no
  // journal shows up here and not on the player's first save. A store that has it already
  // is probed with a write taken back, which makes the journal as a save would, with
  // nothing to sync.
  const bool current = hasTable && storedVersion == kSchemaVersion;
  const std::string setup =
      "PRAGMA synchronous = FULL; BEGIN IMMEDIATE;"
      "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
      "type INTEGER NOT NULL, value);"
      "PRAGMA user_version = " +
      std::to_string(kSchemaVersion) + ";";
  rc = sqlite3_exec(s.db, setup.c_str(), nullptr, nullptr, nullptr);
  if (!sqlite3_get_autocommit(s.db)) {
    const char* end = rc == SQLITE_OK && !current ? "COMMIT" : "ROLLBACK";
    int ended = sqlite3_exec(s.db, end, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = ended;
  }
  if (rc == SQLITE_OK)
    rc =
        sqlite3_prepare_v3(s.db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?, ?, ?)",
                           -1, SQLITE_PREPARE_PERSISTENT, &s.upsert, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v3(s.db, "DELETE FROM prefs WHERE key = ?", -1, SQLITE_PREPARE_PERSISTENT,
                            &s.remove, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v3(s.db, "DELETE FROM prefs", -1, SQLITE_PREPARE_PERSISTENT, &s.removeAll,
                            nullptr);
  if (rc != SQLITE_OK) return fail(writeFailure(rc), sqlite3_errmsg(s.db));
  return {Outcome::Ok, {}, skipped == 0};
}

// Renames the file (and any journal that belongs to it) to a name not yet taken, so that
// nothing the player had is thrown away. Returns the new name, empty on failure.
fs::path moveAside(const fs::path& file, std::string& error) {
  // The stamp takes 15 characters and a terminator, well within the buffer.
  char stamp[32];
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = file.string() + ".corrupt-" + stamp;
  fs::path aside = base;
  // A second move within the same second finds the name taken and gets "-2", the next "-3", so an
  // earlier copy is not overwritten.
  for (int n = 2; present(aside); ++n) aside = base + "-" + std::to_string(n);

  std::error_code ec;
  fs::rename(file, aside, ec);
  if (ec) {
    error = ec.message();
    return {};
  }
  // A journal left beside a fresh file would be played back into it.
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    fs::path side = file.string() + suffix;
    if (!present(side)) continue;
    // The side file gets the new database name plus its own suffix, the pairing SQLite looks for
    // when the set-aside file is opened.
    fs::rename(side, aside.string() + suffix, ec);
    if (ec) {
      fs::remove(side, ec);
      Log::Warning("preferences: could not keep '", side.string(), "' aside");
    }
  }
  return aside;
}

void logWriteFailure(const std::string& what) {
  Store& s = store();
  s.inSync = false;
  Log::Error("preferences: could not save ", what, " in '", s.path.string(),
             "': ", sqlite3_errmsg(s.db), "; the change is kept for this session only");
}

// Inside a batch the first write opens the transaction that the batch's end commits.
bool joinBatch() {
  Store& s = store();
  if (s.batchFailed) return false;
  if (!sqlite3_get_autocommit(s.db)) return true;
  if (sqlite3_exec(s.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  logWriteFailure("a batch of changes");
  s.batchFailed = true;
  return false;
}

// Runs a bound write statement. Outside a batch it is a transaction of its own
// (autocommit), synced before it returns.
void write(sqlite3_stmt* st, const std::string& what) {
  Store& s = store();
  if (s.batchDepth == 0 || joinBatch()) {
    if (sqlite3_step(st) != SQLITE_DONE) {
      // The error text lives until the statement is reset.
      logWriteFailure(what);
      if (s.batchDepth > 0) s.batchFailed = true;
    }
  }
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
}

// The same value to the bit: a float's -0 and its NaNs are values of their own.
bool sameValue(const Value& a, const Value& b) {
  if (a.index() != b.index()) return false;
  if (const float* f = std::get_if<float>(&a))
    return std::memcmp(f, &std::get<float>(b), sizeof(float)) == 0;
  return a == b;
}

void put(const std::string& key, Value value) {
  Store& s = store();
  if (s.inSync) {
    auto it = s.values.find(key);
    if (it != s.values.end() && sameValue(it->second, value)) return;
  }
  if (s.db) {
    sqlite3_stmt* st = s.upsert;
    sqlite3_bind_text64(st, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_int(st, 2, static_cast<int>(value.index()));
    if (const int* i = std::get_if<int>(&value)) {
      sqlite3_bind_int(st, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
      sqlite3_bind_double(st, 3, static_cast<double>(*f));
    } else {
      const std::string& text = std::get<std::string>(value);
      sqlite3_bind_text64(st, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    write(st, "\"" + key + "\"");
  }
  s.values.insert_or_assign(key, std::move(value));
}

// Looks in the map alone and converts nothing: after SetInt("a", 3), GetFloat("a", 1.5f) returns
// 1.5.
template <class T>
T get(const std::string& key, const T& defaultValue) {
  const auto& values = store().values;
  auto it = values.find(key);
  if (it == values.end()) return defaultValue;
  const T* v = std::get_if<T>(&it->second);
  return v ? *v : defaultValue;
}

}  // namespace

bool PlayerPrefs::Open(const fs::path& dataDir) {
  Close();
  Store& s = store();
  const fs::path file = dataDir / "prefs.sqlite";
  // The player's other files (event log, reminders, crash reports) live beside the store.
  Application::persistentDataPath = dataDir;
  const char* inMemory = "; preferences are kept in memory for this session only";

  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec || !fs::is_directory(dataDir)) {
    Log::Error("preferences: cannot create the data folder '", dataDir.string(),
               "': ", ec ? ec.message() : "not a folder", inMemory);
    return false;
  }

  std::unordered_map<std::string, Value> values;
  Attempt attempt = attach(file, values);
  if (attempt.outcome == Outcome::Broken) {
    std::string moveError;
    fs::path aside = moveAside(file, moveError);
    if (aside.empty()) {
      Log::Error("preferences: '", file.string(), "' is corrupt (", attempt.reason,
                 ") and could not be moved aside: ", moveError, inMemory);
      return false;
    }
    Log::Error("preferences: '", file.string(), "' is corrupt (", attempt.reason, "); kept it as '",
               aside.string(), "' and started with fresh preferences");
    values.clear();
    attempt = attach(file, values);
  }
  if (attempt.outcome != Outcome::Ok) {
    // Whatever could be read stays playable; only saving is lost.
    s.values = std::move(values);
    if (attempt.outcome == Outcome::Unreadable) {
      Log::Error("preferences: cannot read '", file.string(), "' (", attempt.reason,
                 "), so it is left untouched", inMemory);
      return false;
    }
    Log::Error("preferences: cannot write '", file.string(), "' (", attempt.reason, ")", inMemory);
    return false;
  }
  s.values = std::move(values);
  s.path = file;
  s.inSync = attempt.whole;
  Log::Debug("preferences: ", s.values.size(), " entries from '", file.string(), "'");
  return true;
}

void PlayerPrefs::Close() {
  Store& s = store();
  // Closing rolls back a batch still open; what it goes on to write joins a new one.
  s.closeDb();
  s.batchFailed = false;
  s.inSync = false;
  s.values.clear();
  s.path.clear();
}

PlayerPrefs::Batch::Batch() {
  ++store().batchDepth;
}

PlayerPrefs::Batch::~Batch() {
  Store& s = store();
  if (--s.batchDepth > 0) return;
  bool failed = std::exchange(s.batchFailed, false);
  if (failed) s.inSync = false;
  if (!s.db || sqlite3_get_autocommit(s.db)) return;
  if (!failed && sqlite3_exec(s.db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return;
  if (!failed) logWriteFailure("a batch of changes");
  s.inSync = false;
  sqlite3_exec(s.db, "ROLLBACK", nullptr, nullptr, nullptr);
}

const fs::path& PlayerPrefs::path() {
  return store().path;
}
bool PlayerPrefs::persistent() {
  return store().db != nullptr;
}

fs::path PlayerPrefs::DefaultDataDir() {
  return StorageFolders::current().dataDir();
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
  put(key, value);
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
  put(key, value);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
  put(key, value);
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
  return get(key, defaultValue);
}
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
  return get(key, defaultValue);
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  return get(key, defaultValue);
}

bool PlayerPrefs::HasKey(const std::string& key) {
  return store().values.count(key) > 0;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
  Store& s = store();
  if (s.inSync && s.values.count(key) == 0) return;
  if (s.db) {
    sqlite3_bind_text64(s.remove, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    write(s.remove, "the removal of \"" + key + "\"");
  }
  s.values.erase(key);
}

void PlayerPrefs::DeleteAll() {
  Store& s = store();
  if (s.inSync && s.values.empty()) return;
  if (s.db) write(s.removeAll, "the removal of all preferences");
  s.values.clear();
}

}  // namespace engine
