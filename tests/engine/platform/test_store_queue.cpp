#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/PlayerPrefs.h"
#include "support/TempDir.h"

namespace {

using namespace zr;

std::vector<std::string> Payloads(const PrefsStore& store, std::string_view queue, int limit = 100) {
  std::vector<std::string> out;
  for (const auto& item : store.QueuePeek(queue, limit)) out.push_back(item.payload);
  return out;
}

class StoreQueueTest : public ::testing::Test {
 protected:
  std::string path() const { return (dir.path() / "prefs.sqlite3").string(); }
  test::TempDir dir;
};

TEST_F(StoreQueueTest, ItemsKeepTheirOrderAndTextPerQueue) {
  PrefsStore store;
  ASSERT_TRUE(store.Open(path()));
  // Texts that would break a statement built by hand are stored as they are.
  const std::vector<std::string> texts = {"plain", "it's \"quoted\"", "'); DROP TABLE queue; --", "",
                                          "ユニコード"};
  for (const auto& t : texts) EXPECT_GT(store.QueuePush("a", t), 0);
  store.QueuePush("b", "other");
  EXPECT_EQ(Payloads(store, "a"), texts);
  EXPECT_EQ(Payloads(store, "a", 2), (std::vector<std::string>{"plain", "it's \"quoted\""}));
  EXPECT_EQ(Payloads(store, "b"), std::vector<std::string>{"other"});
  EXPECT_EQ(store.QueueSize("a"), 5);
  EXPECT_TRUE(store.QueuePeek("a", 0).empty());
}

TEST_F(StoreQueueTest, RemovingAndDroppingTakeTheOldestAndIdsAreNeverReused) {
  PrefsStore store;
  ASSERT_TRUE(store.Open(path()));
  std::vector<int64_t> ids;
  for (int i = 0; i < 6; ++i) ids.push_back(store.QueuePush("q", std::to_string(i)));
  store.QueuePush("other", "x");
  store.QueueRemoveThrough("q", ids[1]);
  EXPECT_EQ(Payloads(store, "q"), (std::vector<std::string>{"2", "3", "4", "5"}));
  EXPECT_EQ(store.QueueDropOldest("q", 3), 3);
  EXPECT_EQ(Payloads(store, "q"), std::vector<std::string>{"5"});
  EXPECT_EQ(store.QueueDropOldest("q", 10), 1);
  EXPECT_EQ(store.QueueSize("other"), 1);
  // The newest item is gone; a new one still gets a new id.
  EXPECT_GT(store.QueuePush("q", "again"), ids.back());
}

TEST_F(StoreQueueTest, SavedItemsSurviveACrashAndUnsavedOnesDoNot) {
  {
    PrefsStore store;
    ASSERT_TRUE(store.Open(path()));
    store.QueuePush("q", "saved");
    store.SetInt("k", 1);
    ASSERT_TRUE(store.Save());
    store.QueuePush("q", "unsaved");
    store.CloseWithoutSaveForTests();
  }
  PrefsStore store;
  ASSERT_TRUE(store.Open(path()));
  EXPECT_EQ(Payloads(store, "q"), std::vector<std::string>{"saved"});
  EXPECT_EQ(store.GetInt("k"), 1);
  // Values are cleared without touching the queue.
  store.DeleteAll();
  EXPECT_EQ(store.QueueSize("q"), 1);
}

}  // namespace
