#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zr {

// A durable key-value store in one SQLite file: int (32-bit), float and text
// values by key. Keys are any byte string (UTF-8 with quotes, spaces, empty).
//
// Writes join a transaction opened by the first write after a Save(); Save()
// commits it. Reads see unsaved writes. A value whose Save() returned true
// survives a crash or a kill; unsaved values are lost then. A clean Close()
// (or destruction) commits what is pending, the way a clean quit saves.
//
// A file that is not a usable store (not SQLite, damaged, another schema) is
// renamed to "<file>.corrupt-<yyyymmdd-hhmmss>" together with its -wal/-shm,
// reported with Log::Always, and a fresh store takes its place. An existing
// empty file (0 bytes) is started afresh with a Log::Always line saying the
// progress in it is gone. When no file can be
// opened at all (or the path is empty) the store runs in memory for the
// session. Nothing here throws.
//
// One store at a time per file: an open store holds a lock on
// "<file>.lock". A second store on the same file (another instance of the
// game on the same data folder) says so with Log::Always and runs in memory
// from a copy of what the file holds: it reads the saved progress but never
// writes the file.
//
// A failed write or save (a full disk) is reported with Log::Always, once
// until saving works again.
class PrefsStore {
 public:
  PrefsStore();
  ~PrefsStore();  // commits pending writes
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // True when the file at `path` is in use; false when the store fell back to
  // memory (it still works, but nothing will persist). Closes (and commits)
  // a store that was open.
  bool Open(const std::string& path);
  void Close();  // commits pending writes

  bool isOpen() const;
  bool inMemory() const;         // the fallback is in use
  const std::string& path() const;  // as given to Open

  // A Get of a missing key, or of a key stored with another type, returns the default.
  void SetInt(std::string_view key, int32_t value);
  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
  // Adds `delta` to the int at `key` (0 when missing), saturating at the int
  // range, and returns the new value. The read and the write are in one
  // write transaction, so no other connection's commit falls between them.
  int32_t AddInt(std::string_view key, int64_t delta);
  void SetFloat(std::string_view key, float value);
  float GetFloat(std::string_view key, float defaultValue = 0.f) const;
  void SetString(std::string_view key, std::string_view value);
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Commits the pending writes; true when they are on disk (or nothing was
  // pending; or, on the in-memory fallback, once committed there).
  bool Save();
  bool hasUnsavedChanges() const;

  // Drops the connection without committing, as a crash would.
  void CloseWithoutSaveForTests();

  // Durable queues of texts beside the values, each named (the analytics
  // events wait in one until delivered). Pushes and removals join the pending
  // transaction like any write; Save() makes them durable. Items keep their
  // order and their id is never reused, not even after a removal.
  struct QueuedItem {
    int64_t id = 0;
    std::string payload;
  };
  // The new item's id; 0 when it could not be written (logged).
  int64_t QueuePush(std::string_view queue, std::string_view payload);
  // Up to `limit` items, oldest first.
  std::vector<QueuedItem> QueuePeek(std::string_view queue, int limit) const;
  // Removes every item of `queue` whose id is at most `lastId`.
  void QueueRemoveThrough(std::string_view queue, int64_t lastId);
  int QueueSize(std::string_view queue) const;
  // Removes the `count` oldest items; the number removed.
  int QueueDropOldest(std::string_view queue, int count);

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

// The game's store: one PrefsStore per run (StateContext.h), opened on first
// use at Application::persistentDataPath() + "/prefs.sqlite3" and committed
// and closed when the run ends.
class PlayerPrefs {
 public:
  static void SetInt(std::string_view key, int32_t value);
  static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
  static int32_t AddInt(std::string_view key, int64_t delta);
  static void SetFloat(std::string_view key, float value);
  static float GetFloat(std::string_view key, float defaultValue = 0.f);
  static void SetString(std::string_view key, std::string_view value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static bool Save();

  // The queues of PrefsStore, on the game's store.
  static int64_t QueuePush(std::string_view queue, std::string_view payload);
  static std::vector<PrefsStore::QueuedItem> QueuePeek(std::string_view queue, int limit);
  static void QueueRemoveThrough(std::string_view queue, int64_t lastId);
  static int QueueSize(std::string_view queue);
  static int QueueDropOldest(std::string_view queue, int count);

  // Opens the default store now instead of on first use, so that a problem
  // with it (another instance on the same folder, a damaged file) is said at
  // start. False when it runs in memory.
  static bool Open();

  // Opens the store at `path` now (closing the current one).
  static void UseStoreForTests(const std::string& path);
  // Commits and closes; the next call opens the default store again.
  static void Close();
};

}  // namespace zr
