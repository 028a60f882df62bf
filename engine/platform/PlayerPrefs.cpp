#include "engine/platform/PlayerPrefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <mutex>
#include <system_error>

#include "engine/platform/Application.h"
#include "engine/log/Log.h"
#include "engine/state/StateContext.h"

namespace fs = std::filesystem;

namespace zr {
namespace {

constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 3000;

constexpr const char* kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL,"
    " ival INTEGER, fval REAL, sval TEXT) WITHOUT ROWID";

// The queues live beside the values in the same file and the same
// transactions. AUTOINCREMENT keeps an id from coming back after the newest
// item was removed, so an id names one item for good.
constexpr const char* kCreateQueueTable =
    "CREATE TABLE IF NOT EXISTS queue (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL,"
    " payload TEXT NOT NULL)";

enum ValueType : int { kInt = 1, kFloat = 2, kString = 3 };

// What went wrong while opening: a damaged or foreign file is moved aside and
// replaced; a file we merely cannot use right now (permissions, a lock held
// by another process, a full disk) is left alone.
enum class OpenResult { Ok, Corrupt, Unavailable };

OpenResult Classify(int rc) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
      return OpenResult::Corrupt;
    default:
      return OpenResult::Unavailable;
  }
}

// sqlite3_bind_text treats a null pointer as SQL NULL, and an empty
// string_view may carry one; an empty key must stay an empty text.
const char* TextOf(std::string_view text) { return text.data() ? text.data() : ""; }

class Statement {
 public:
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { Finalize(); }

  bool Prepare(sqlite3* db, const char* sql) {
    Finalize();
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &_stmt, nullptr) == SQLITE_OK;
  }
  void Finalize() {
    sqlite3_finalize(_stmt);
    _stmt = nullptr;
  }
  sqlite3_stmt* get() const { return _stmt; }

 private:
  sqlite3_stmt* _stmt = nullptr;
};

// Leaves a cached statement ready for its next use (and drops the borrowed
// key and value texts) however the step went.
class Use {
 public:
  explicit Use(const Statement& statement) : _stmt(statement.get()) {}
  ~Use() {
    if (_stmt) {
      sqlite3_reset(_stmt);
      sqlite3_clear_bindings(_stmt);
    }
  }
  Use(const Use&) = delete;
  Use& operator=(const Use&) = delete;
  sqlite3_stmt* operator*() const { return _stmt; }

 private:
  sqlite3_stmt* _stmt;
};

// Runs a statement that returns nothing interesting.
int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

std::string ErrorText(sqlite3* db, int rc) {
  std::string text = sqlite3_errstr(rc);
  if (db) {
    const char* message = sqlite3_errmsg(db);
    if (message && text != message) text += std::string(": ") + message;
  }
  return text;
}

std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
  return buffer;
}

// "<file>.corrupt-<stamp>", with a counter if that name is already taken
// (two bad stores within one second).
std::string AsideName(const std::string& path) {
  std::string base = path + ".corrupt-" + Timestamp();
  std::string candidate = base;
  std::error_code ec;
  for (int n = 1; fs::exists(candidate, ec) || fs::exists(candidate + "-wal", ec); ++n) {
    candidate = base + "-" + std::to_string(n);
  }
  return candidate;
}

}  // namespace

struct PrefsStore::Impl {
  sqlite3* db = nullptr;
  std::string path;
  bool inMemory = false;
  // Held on "<file>.lock" while the file is open, so that a second instance
  // of the game on the same folder cannot interleave its writes with ours.
  int lockFd = -1;
  // A write or save has failed and been reported; quiet until one succeeds.
  bool failing = false;
  Statement get, has, put, remove, removeAll, begin, commit;
  Statement qPush, qPeek, qRemove, qSize, qDrop;

  ~Impl() { Close(true); }

  void Close(bool commitPending) {
    queueFailed = false;
    if (db) {
      if (commitPending) Save();
      FinalizeStatements();
      // Closing with a transaction still open rolls it back: what a crash does.
      sqlite3_close_v2(db);
      db = nullptr;
    }
    if (lockFd >= 0) ::close(lockFd);  // closing releases the lock
    lockFd = -1;
  }

  enum class Lock { Taken, HeldElsewhere, Unavailable };

  // flock, not SQLite's own locks: those last one transaction, this one as
  // long as the store is open. Held per open file, so two stores in one
  // process exclude each other too.
  Lock TakeLock(const std::string& file) {
    const std::string name = file + ".lock";
    const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return Lock::Unavailable;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      lockFd = fd;
      return Lock::Taken;
    }
    const bool held = errno == EWOULDBLOCK;
    ::close(fd);
    return held ? Lock::HeldElsewhere : Lock::Unavailable;
  }

  // Said once per run of failures, in any build: a player must learn that
  // progress is not being kept, and a full disk must not flood the log.
  void ReportFailure(const std::string& message) {
    if (!failing) Log::Always(LogLevel::Error, message);
    failing = true;
  }
  void ReportSuccess() {
    if (failing) Log::Always(LogLevel::Info, "PlayerPrefs: saving to '" + path + "' works again");
    failing = false;
  }

  void FinalizeStatements() {
    for (Statement* s :
         {&get, &has, &put, &remove, &removeAll, &begin, &commit, &qPush, &qPeek, &qRemove, &qSize, &qDrop})
      s->Finalize();
  }

  OpenResult Fail(int rc, std::string* reason) {
    *reason = ErrorText(db, rc);
    FinalizeStatements();
    sqlite3_close_v2(db);
    db = nullptr;
    return Classify(rc);
  }

  // Opens `file` and checks that it is a healthy store of our schema (creating
  // the schema in an empty database). On failure nothing stays open.
  OpenResult TryOpen(const std::string& file, std::string* reason) {
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, reason);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Check before changing anything, so that a damaged file is moved aside as
    // it was found: not even the checkpoint that closing a WAL store does.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    {
      Statement check;
      if (!check.Prepare(db, "PRAGMA quick_check")) return Fail(sqlite3_errcode(db), reason);
      rc = sqlite3_step(check.get());
      if (rc != SQLITE_ROW) return Fail(rc == SQLITE_DONE ? SQLITE_CORRUPT : rc, reason);
      const char* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
      if (!verdict || std::string_view(verdict) != "ok") {
        std::string detail = verdict ? verdict : "no verdict";
        check.Finalize();
        Fail(SQLITE_CORRUPT, reason);
        *reason = "integrity check failed: " + detail;
        return OpenResult::Corrupt;
      }
    }

    int version = -1;
    int objects = -1;
    {
      Statement query;
      if (!query.Prepare(db, "PRAGMA user_version")) return Fail(sqlite3_errcode(db), reason);
      if ((rc = sqlite3_step(query.get())) != SQLITE_ROW) return Fail(rc, reason);
      version = sqlite3_column_int(query.get(), 0);
      if (!query.Prepare(db, "SELECT count(*) FROM sqlite_schema")) return Fail(sqlite3_errcode(db), reason);
      if ((rc = sqlite3_step(query.get())) != SQLITE_ROW) return Fail(rc, reason);
      objects = sqlite3_column_int(query.get(), 0);
    }
    if (sqlite3_db_readonly(db, "main") == 1) {
      Fail(SQLITE_READONLY, reason);
      return OpenResult::Unavailable;
    }

    bool fresh = version == 0 && objects == 0;
    if (!fresh && version != kSchemaVersion) {
      Fail(SQLITE_FORMAT, reason);
      *reason = "not a store of this game (schema version " + std::to_string(version) + ", " +
                std::to_string(objects) + " schema objects)";
      return OpenResult::Corrupt;
    }
    if (!fresh && !PrepareStatements()) {
      std::string detail = sqlite3_errmsg(db);
      Fail(SQLITE_FORMAT, reason);
      *reason = "unexpected table layout: " + detail;
      return OpenResult::Corrupt;
    }

    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    // Only now that the file is known to be ours is anything written to it.
    // WAL makes a Save one append and fsync of the log, and a reader never sees
    // a half-written commit; FULL makes a returned commit survive power loss.
    Exec(db, "PRAGMA journal_mode=WAL");
    if ((rc = Exec(db, "PRAGMA synchronous=FULL")) != SQLITE_OK) return Fail(rc, reason);

    if (fresh) {
      // Table and version in one transaction: a store is either complete or empty.
      std::string create = std::string("BEGIN IMMEDIATE; ") + kCreateTable + "; PRAGMA user_version = " +
                           std::to_string(kSchemaVersion) + "; COMMIT;";
      rc = Exec(db, create.c_str());
      if (rc != SQLITE_OK) {
        Exec(db, "ROLLBACK");
        return Fail(rc, reason);
      }
      if (!PrepareStatements()) return Fail(sqlite3_errcode(db), reason);
    }
    PrepareQueue();
    return OpenResult::Ok;
  }

  // The queue table is made by the first push, so a store that never queues
  // keeps the layout it always had. The values work without the queues: a
  // store where the table cannot be made keeps its values and logs that
  // queued items will not be kept.
  bool queueFailed = false;

  bool HasQueueTable() {
    Statement query;
    if (!query.Prepare(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'queue'"))
      return false;
    return sqlite3_step(query.get()) == SQLITE_ROW;
  }

  void PrepareQueue() {
    if (HasQueueTable()) PrepareQueueStatements(SQLITE_OK);
  }

  // True when the queue statements are ready, making the table when `create`.
  bool EnsureQueue(bool create) {
    if (qPush.get()) return true;
    if (!db || queueFailed || !create) return false;
    return PrepareQueueStatements(Exec(db, kCreateQueueTable));
  }

  bool PrepareQueueStatements(int createResult) {
    if (createResult == SQLITE_OK && qPush.Prepare(db, "INSERT INTO queue (name, payload) VALUES (?1, ?2)") &&
        qPeek.Prepare(db, "SELECT id, payload FROM queue WHERE name = ?1 ORDER BY id LIMIT ?2") &&
        qRemove.Prepare(db, "DELETE FROM queue WHERE name = ?1 AND id <= ?2") &&
        qSize.Prepare(db, "SELECT count(*) FROM queue WHERE name = ?1") &&
        qDrop.Prepare(
            db, "DELETE FROM queue WHERE id IN (SELECT id FROM queue WHERE name = ?1 ORDER BY id LIMIT ?2)"))
      return true;
    Log::Always(LogLevel::Warning,
                "PlayerPrefs: the store has no usable queue table (" +
                    ErrorText(db, createResult != SQLITE_OK ? createResult : sqlite3_errcode(db)) +
                    "); queued items will not be kept");
    for (Statement* st : {&qPush, &qPeek, &qRemove, &qSize, &qDrop}) st->Finalize();
    queueFailed = true;
    return false;
  }

  bool PrepareStatements() {
    return get.Prepare(db, "SELECT type, ival, fval, sval FROM prefs WHERE key = ?1") &&
           has.Prepare(db, "SELECT 1 FROM prefs WHERE key = ?1") &&
           put.Prepare(db, "INSERT OR REPLACE INTO prefs (key, type, ival, fval, sval) VALUES (?1, ?2, ?3, ?4, ?5)") &&
           remove.Prepare(db, "DELETE FROM prefs WHERE key = ?1") &&
           removeAll.Prepare(db, "DELETE FROM prefs") && begin.Prepare(db, "BEGIN IMMEDIATE") &&
           commit.Prepare(db, "COMMIT");
  }

  // An in-memory store holding what the file at `file` holds now, read
  // without writing to it (another instance owns it).
  bool OpenMemoryCopyOf(const std::string& file, std::string* problem) {
    if (!OpenMemory()) return false;
    sqlite3* source = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &source, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_busy_timeout(source, kBusyTimeoutMs);
      Statement rows;
      if (rows.Prepare(source, "SELECT key, type, ival, fval, sval FROM prefs")) {
        while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
          Use use(put);
          for (int column = 0; column < 5; ++column)
            sqlite3_bind_value(*use, column + 1, sqlite3_column_value(rows.get(), column));
          sqlite3_step(*use);
        }
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
      } else {
        rc = sqlite3_errcode(source);
      }
    }
    if (rc != SQLITE_OK) *problem = ErrorText(source, rc);
    sqlite3_close_v2(source);
    return rc == SQLITE_OK;
  }

  bool OpenMemory() {
    inMemory = true;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
        Exec(db, kCreateTable) == SQLITE_OK &&
        PrepareStatements()) {
      PrepareQueue();
      return true;
    }
    Log::Always(LogLevel::Error, "PlayerPrefs: cannot create even an in-memory store; values will not be kept");
    Close(false);
    return false;
  }

  // Renames the file and its WAL companions out of the way. False when the
  // file could not be moved (it is then left exactly as it was).
  static bool MoveAside(const std::string& file, std::string* aside) {
    *aside = AsideName(file);
    std::error_code ec;
    fs::rename(file, *aside, ec);
    if (ec && fs::exists(file)) return false;
    for (const char* suffix : {"-wal", "-shm"}) {
      std::error_code ignored;
      if (fs::exists(file + suffix, ignored)) fs::rename(file + suffix, *aside + suffix, ignored);
    }
    return true;
  }

  // Opens the write transaction unless one is open. From here until the
  // commit no other connection can write, so what is read stays true.
  void BeginWrite() {
    if (!db || !sqlite3_get_autocommit(db)) return;
    int rc = sqlite3_step(begin.get());
    sqlite3_reset(begin.get());
    if (rc != SQLITE_DONE) Log::Warning("PlayerPrefs: cannot start a transaction: " + ErrorText(db, rc));
  }

  bool Write(sqlite3_stmt* stmt, std::string_view key, const char* what) {
    if (!db || !stmt) return false;
    BeginWrite();
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) {
      ReportFailure(std::string("PlayerPrefs: ") + what + " '" + std::string(key) + "' in '" + path +
                    "' failed (" + ErrorText(db, rc) + "); that value is not kept");
      return false;
    }
    return true;
  }

  template <typename BindValue>
  void Put(std::string_view key, int type, BindValue bindValue) {
    if (!db) return;
    Use use(put);
    sqlite3_bind_text(*use, 1, TextOf(key), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(*use, 2, type);
    bindValue(*use);
    Write(*use, key, "writing");
  }

  // Calls `read` with the row of `key` when it holds a value of `type`.
  template <typename Read>
  bool Find(std::string_view key, int type, Read read) {
    if (!db) return false;
    Use use(get);
    sqlite3_bind_text(*use, 1, TextOf(key), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(*use);
    if (rc == SQLITE_ROW) {
      if (sqlite3_column_int(*use, 0) != type) return false;
      read(*use);
      return true;
    }
    if (rc != SQLITE_DONE) Log::Error("PlayerPrefs: reading '" + std::string(key) + "' failed: " + ErrorText(db, rc));
    return false;
  }

  bool Save() {
    if (!db || sqlite3_get_autocommit(db)) return true;
    int rc = sqlite3_step(commit.get());
    sqlite3_reset(commit.get());
    if (rc == SQLITE_DONE) {
      ReportSuccess();
      return true;
    }
    // On a busy database the transaction stays open and a later Save can
    // still succeed; other failures roll it back.
    ReportFailure("PlayerPrefs: saving to '" + path + "' failed (" + ErrorText(db, rc) + "); " +
                  (sqlite3_get_autocommit(db) ? "the values changed since the last save are lost"
                                              : "the values are kept for this session and saving is retried"));
    return false;
  }
};

PrefsStore::PrefsStore() : _impl(std::make_unique<Impl>()) {}

PrefsStore::~PrefsStore() = default;

bool PrefsStore::Open(const std::string& path) {
  Impl& impl = *_impl;
  impl.Close(true);
  impl.path = path;
  impl.inMemory = false;
  impl.failing = false;

  if (path.empty()) {
    Log::Always(LogLevel::Warning,
                "PlayerPrefs: there is no folder to keep the store in; keeping values in memory for this "
                "session only, so progress will not last");
    impl.OpenMemory();
    return false;
  }

  std::error_code ec;
  fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);

  if (impl.TakeLock(path) == Impl::Lock::HeldElsewhere) {
    std::string problem;
    const bool copied = impl.OpenMemoryCopyOf(path, &problem);
    Log::Always(LogLevel::Warning,
                "PlayerPrefs: another running copy of the game is using the store '" + path + "'; this one " +
                    (copied ? "starts from the progress saved there" : "could not read it (" + problem + ")") +
                    " and keeps what it changes in memory only, so that will not last (quit the other "
                    "copy to keep progress)");
    return false;
  }

  // An existing file of no bytes (a disk that filled up or a crash while it
  // was being made) opens as a new, empty store: the progress it held is gone.
  const bool emptied = fs::exists(path, ec) && fs::file_size(path, ec) == 0 && !ec &&
                       (!fs::exists(path + "-wal", ec) || fs::file_size(path + "-wal", ec) == 0);

  std::string reason;
  OpenResult result = impl.TryOpen(path, &reason);
  if (result == OpenResult::Ok && emptied)
    Log::Always(LogLevel::Warning, "PlayerPrefs: the store '" + path +
                                       "' was an empty file (0 bytes): the progress saved in it is gone; "
                                       "started it afresh");
  if (result == OpenResult::Corrupt) {
    std::string aside;
    if (Impl::MoveAside(path, &aside)) {
      Log::Always(LogLevel::Warning, "PlayerPrefs: the store '" + path + "' is unusable (" + reason +
                                         "); moved it to '" + aside + "' and started a fresh store");
      result = impl.TryOpen(path, &reason);
    } else {
      reason += "; and it could not be moved aside";
      result = OpenResult::Unavailable;
    }
  }
  if (result == OpenResult::Ok) return true;

  Log::Always(LogLevel::Warning, "PlayerPrefs: cannot open the store '" + path + "' (" + reason +
                                     "); keeping values in memory for this session only");
  impl.OpenMemory();
  return false;
}

void PrefsStore::Close() { _impl->Close(true); }

void PrefsStore::CloseWithoutSaveForTests() { _impl->Close(false); }

bool PrefsStore::isOpen() const { return _impl->db != nullptr; }

bool PrefsStore::inMemory() const { return _impl->db != nullptr && _impl->inMemory; }

const std::string& PrefsStore::path() const { return _impl->path; }

void PrefsStore::SetInt(std::string_view key, int32_t value) {
  _impl->Put(key, kInt, [value](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, value); });
}

int32_t PrefsStore::GetInt(std::string_view key, int32_t defaultValue) const {
  int32_t value = defaultValue;
  _impl->Find(key, kInt, [&](sqlite3_stmt* s) { value = static_cast<int32_t>(sqlite3_column_int64(s, 1)); });
  return value;
}

void PrefsStore::SetFloat(std::string_view key, float value) {
  _impl->Put(key, kFloat, [value](sqlite3_stmt* s) { sqlite3_bind_double(s, 4, value); });
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
  float value = defaultValue;
  _impl->Find(key, kFloat, [&](sqlite3_stmt* s) {
    // SQLite keeps a NaN as NULL; it is the only float that comes back so.
    value = sqlite3_column_type(s, 2) == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                      : static_cast<float>(sqlite3_column_double(s, 2));
  });
  return value;
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
  _impl->Put(key, kString, [value](sqlite3_stmt* s) {
    sqlite3_bind_text(s, 5, TextOf(value), static_cast<int>(value.size()), SQLITE_STATIC);
  });
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  std::string value(defaultValue);
  _impl->Find(key, kString, [&](sqlite3_stmt* s) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 3));
    value = text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, 3))) : std::string();
  });
  return value;
}

bool PrefsStore::HasKey(std::string_view key) const {
  Impl& impl = *_impl;
  if (!impl.db) return false;
  Use use(impl.has);
  sqlite3_bind_text(*use, 1, TextOf(key), static_cast<int>(key.size()), SQLITE_STATIC);
  return sqlite3_step(*use) == SQLITE_ROW;
}

int32_t PrefsStore::AddInt(std::string_view key, int64_t delta) {
  Impl& impl = *_impl;
  impl.BeginWrite();
  const int64_t sum = int64_t{GetInt(key, 0)} + delta;
  const auto value = static_cast<int32_t>(
      std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  SetInt(key, value);
  return value;
}

void PrefsStore::DeleteKey(std::string_view key) {
  Impl& impl = *_impl;
  if (!impl.db) return;
  Use use(impl.remove);
  sqlite3_bind_text(*use, 1, TextOf(key), static_cast<int>(key.size()), SQLITE_STATIC);
  impl.Write(*use, key, "deleting");
}

void PrefsStore::DeleteAll() {
  Impl& impl = *_impl;
  if (!impl.db) return;
  Use use(impl.removeAll);
  impl.Write(*use, "*", "deleting");
}

bool PrefsStore::Save() { return _impl->Save(); }

int64_t PrefsStore::QueuePush(std::string_view queue, std::string_view payload) {
  Impl& impl = *_impl;
  if (!impl.EnsureQueue(true)) return 0;
  Use use(impl.qPush);
  sqlite3_bind_text(*use, 1, TextOf(queue), static_cast<int>(queue.size()), SQLITE_STATIC);
  sqlite3_bind_text(*use, 2, TextOf(payload), static_cast<int>(payload.size()), SQLITE_STATIC);
  if (!impl.Write(*use, queue, "queueing into")) return 0;
  return sqlite3_last_insert_rowid(impl.db);
}

std::vector<PrefsStore::QueuedItem> PrefsStore::QueuePeek(std::string_view queue, int limit) const {
  std::vector<QueuedItem> items;
  Impl& impl = *_impl;
  if (!impl.EnsureQueue(false) || limit <= 0) return items;
  Use use(impl.qPeek);
  sqlite3_bind_text(*use, 1, TextOf(queue), static_cast<int>(queue.size()), SQLITE_STATIC);
  sqlite3_bind_int(*use, 2, limit);
  int rc;
  while ((rc = sqlite3_step(*use)) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(*use, 1));
    items.push_back(
        {sqlite3_column_int64(*use, 0),
         text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(*use, 1))) : std::string()});
  }
  if (rc != SQLITE_DONE)
    Log::Error("PlayerPrefs: reading the queue '" + std::string(queue) +
               "' failed: " + ErrorText(impl.db, rc));
  return items;
}

void PrefsStore::QueueRemoveThrough(std::string_view queue, int64_t lastId) {
  Impl& impl = *_impl;
  if (!impl.EnsureQueue(false)) return;
  Use use(impl.qRemove);
  sqlite3_bind_text(*use, 1, TextOf(queue), static_cast<int>(queue.size()), SQLITE_STATIC);
  sqlite3_bind_int64(*use, 2, lastId);
  impl.Write(*use, queue, "removing from");
}

int PrefsStore::QueueSize(std::string_view queue) const {
  Impl& impl = *_impl;
  if (!impl.EnsureQueue(false)) return 0;
  Use use(impl.qSize);
  sqlite3_bind_text(*use, 1, TextOf(queue), static_cast<int>(queue.size()), SQLITE_STATIC);
  return sqlite3_step(*use) == SQLITE_ROW ? sqlite3_column_int(*use, 0) : 0;
}

int PrefsStore::QueueDropOldest(std::string_view queue, int count) {
  Impl& impl = *_impl;
  if (!impl.EnsureQueue(false) || count <= 0) return 0;
  Use use(impl.qDrop);
  sqlite3_bind_text(*use, 1, TextOf(queue), static_cast<int>(queue.size()), SQLITE_STATIC);
  sqlite3_bind_int(*use, 2, count);
  if (!impl.Write(*use, queue, "dropping from")) return 0;
  return sqlite3_changes(impl.db);
}

bool PrefsStore::hasUnsavedChanges() const { return _impl->db && !sqlite3_get_autocommit(_impl->db); }

// ---- the run's store ----

namespace {

struct Shared {
  std::mutex mutex;
  std::unique_ptr<PrefsStore> store;  // destroyed with the run, which commits pending writes
};

Shared& SharedState() { return StateContext::Current().Get<Shared>(); }

// Runs `action` on the shared store, opening the default one if needed.
template <typename Action>
auto WithStore(Action action) {
  Shared& shared = SharedState();
  std::lock_guard lock(shared.mutex);
  if (!shared.store) {
    shared.store = std::make_unique<PrefsStore>();
    const std::string folder = Application::persistentDataPath();
    shared.store->Open(folder.empty() ? folder : folder + "/prefs.sqlite3");  // "": in memory
  }
  return action(*shared.store);
}

}  // namespace

void PlayerPrefs::SetInt(std::string_view key, int32_t value) {
  WithStore([&](PrefsStore& s) { s.SetInt(key, value); });
}
int32_t PlayerPrefs::GetInt(std::string_view key, int32_t defaultValue) {
  return WithStore([&](PrefsStore& s) { return s.GetInt(key, defaultValue); });
}
int32_t PlayerPrefs::AddInt(std::string_view key, int64_t delta) {
  return WithStore([&](PrefsStore& s) { return s.AddInt(key, delta); });
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
  WithStore([&](PrefsStore& s) { s.SetFloat(key, value); });
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  return WithStore([&](PrefsStore& s) { return s.GetFloat(key, defaultValue); });
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  WithStore([&](PrefsStore& s) { s.SetString(key, value); });
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  return WithStore([&](PrefsStore& s) { return s.GetString(key, defaultValue); });
}
bool PlayerPrefs::HasKey(std::string_view key) {
  return WithStore([&](PrefsStore& s) { return s.HasKey(key); });
}
void PlayerPrefs::DeleteKey(std::string_view key) {
  WithStore([&](PrefsStore& s) { s.DeleteKey(key); });
}
void PlayerPrefs::DeleteAll() {
  WithStore([](PrefsStore& s) { s.DeleteAll(); });
}
bool PlayerPrefs::Save() {
  return WithStore([](PrefsStore& s) { return s.Save(); });
}

int64_t PlayerPrefs::QueuePush(std::string_view queue, std::string_view payload) {
  return WithStore([&](PrefsStore& s) { return s.QueuePush(queue, payload); });
}
std::vector<PrefsStore::QueuedItem> PlayerPrefs::QueuePeek(std::string_view queue, int limit) {
  return WithStore([&](PrefsStore& s) { return s.QueuePeek(queue, limit); });
}
void PlayerPrefs::QueueRemoveThrough(std::string_view queue, int64_t lastId) {
  WithStore([&](PrefsStore& s) { s.QueueRemoveThrough(queue, lastId); });
}
int PlayerPrefs::QueueSize(std::string_view queue) {
  return WithStore([&](PrefsStore& s) { return s.QueueSize(queue); });
}
int PlayerPrefs::QueueDropOldest(std::string_view queue, int count) {
  return WithStore([&](PrefsStore& s) { return s.QueueDropOldest(queue, count); });
}

bool PlayerPrefs::Open() {
  return WithStore([](PrefsStore& s) { return !s.inMemory(); });
}

void PlayerPrefs::UseStoreForTests(const std::string& path) {
  Shared& shared = SharedState();
  std::lock_guard lock(shared.mutex);
  shared.store = std::make_unique<PrefsStore>();
  shared.store->Open(path);
}

void PlayerPrefs::Close() {
  Shared& shared = SharedState();
  std::lock_guard lock(shared.mutex);
  shared.store.reset();
}

}  // namespace zr
