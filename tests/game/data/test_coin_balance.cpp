// Coins added while another connection is adding coins to the same store:
// every increment arrives, because the balance is read inside the write.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <string>
#include <thread>

#include "game/data/PlayerPrefKeys.h"
#include "game/data/UserDataHelper.h"
#include "support/StoreFixture.h"

namespace {

using App::Core::Data::PlayerPrefKeys;
using App::Core::Data::UserDataHelper;

class CoinBalance : public ziprail::test::StoreTest {
 protected:
  // Another writer of the file (another build, a tool: anything the store's
  // lock does not keep out), adding coins the way the store does.
  void OtherBegins(int coins) {
    ASSERT_EQ(sqlite3_open((dir.path() / "prefs.sqlite3").c_str(), &other), SQLITE_OK);
    sqlite3_busy_timeout(other, 10'000);
    const std::string key(PlayerPrefKeys::HasCoin);
    const std::string add = "BEGIN IMMEDIATE; UPDATE prefs SET ival = ival + " + std::to_string(coins) +
                            " WHERE key = '" + key + "' AND type = 1;";
    ASSERT_EQ(sqlite3_exec(other, add.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  }
  void OtherCommits() {
    EXPECT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    other = nullptr;
  }
  sqlite3* other = nullptr;
};

TEST_F(CoinBalance, AnIncrementCommittedMeanwhileIsNotOverwritten) {
  UserDataHelper::AddHasCoin(10);
  OtherBegins(5);  // holds the write lock with its +5 not yet committed
  // Our +1 waits for the write lock. Reading the balance before that wait
  // would read 10 and later write 11 over the other writer's 15.
  std::thread ours([] { UserDataHelper::AddHasCoin(1); });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  OtherCommits();
  ours.join();
  EXPECT_EQ(UserDataHelper::GetHasCoin(), 16);

  OtherBegins(5);
  std::thread spend([] { UserDataHelper::UseHasCoin(6); });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  OtherCommits();
  spend.join();
  EXPECT_EQ(UserDataHelper::GetHasCoin(), 15);
}

}  // namespace
