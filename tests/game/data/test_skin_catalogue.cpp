/*
 * Checks the skin catalogue at three levels: the data that ships with the game, the queries that
 * read it, and the price and path rules applied to a skin. The query tests write a small
 * skin_data.json into the fixture's directory and point the resource root at it, so SkinDataReader
 * answers from known rows. What a query returns combines those rows with the status and selection
 * stored through UserDataHelper, which the tests change between calls. The helper tests drive
 * prices through counters in PlayerPrefs and paths through the sheet given to ConfigManager.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "game/data/ConfigManager.h"
#include "game/data/SkinData.h"
#include "game/data/SkinDataHelper.h"
#include "game/data/SkinDataReader.h"
#include "game/data/UserDataHelper.h"
#include "game/ingame/const/GameKinds.h"
#include "support/LogCapture.h"
#include "support/StoreFixture.h"

namespace {

using App::Core::Const::SkinData;
using App::Core::Data::SkinDataHelper;
using App::Core::Data::UserDataHelper;
using App::Core::Service::SkinDataReader;
using namespace App::Core::Const::Define;

std::vector<int> SkinIds(const std::vector<SkinData>& list) {
  std::vector<int> ids;
  for (const auto& d : list) ids.push_back(d.SkinId);
  return ids;
}

// --- the shipped catalogue ----------------------------------------------

class ShippedCatalogueTest : public ziprail::test::StoreTest {};

TEST_F(ShippedCatalogueTest, CoversEverySkinKind) {
  // The capture has to exist before the read, since an entry reported as an error shows up only
  // there.
  zr::test::LogCapture log(true);
  const auto entries = SkinDataReader::ReadJson();
  EXPECT_TRUE(log.Messages(zr::LogLevel::Error).empty()) << log.Text();
  std::set<int> ids;
  for (const auto& e : entries) EXPECT_TRUE(ids.insert(e.id).second) << "duplicate id " << e.id;

  struct Kind {
    kSkinBody body;
    size_t count;
  };
  // The wanted counts come from the enums, so an enum member added without its catalogue entry, or
  // the reverse, fails here.
  const Kind kinds[] = {
      {kSkinBody::Player, zr::Enum::Values<App::Game::Const::kPlayerType>().size()},
      {kSkinBody::Handle, zr::Enum::Values<App::Game::Const::kHandleType>().size()},
      {kSkinBody::Line, zr::Enum::Values<App::Game::Const::kDrawLineType>().size()},
      {kSkinBody::Particle, zr::Enum::Values<App::Game::Const::kGoalParticleType>().size()},
      {kSkinBody::Flag, zr::Enum::Values<App::Game::Const::kFlagType>().size()},
  };
  for (const auto& k : kinds) {
    const auto list = SkinDataReader::GetDataWhereSkinType(k.body);
    auto sorted = SkinIds(list);
    std::sort(sorted.begin(), sorted.end());
    // Skin ids must run from 0 with no gap or repeat: for a kind of three members the sorted ids
    // have to be 0, 1, 2. The sorting is done on a copy of the ids because the checks below need
    // the list in the order the reader gave it.
    std::vector<int> want(k.count);
    for (size_t i = 0; i < want.size(); ++i) want[i] = static_cast<int>(i);
    EXPECT_EQ(sorted, want) << zr::Enum::Name(k.body) << ": one skin per member of its kind";
    // The always-owned default comes first, and only it is free of a lock.
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.front().SkinId, 0);
    EXPECT_EQ(list.front().LockType, kSkinLockType::None);
    EXPECT_EQ(list.front().Status, kSkinStatus::Unlock);
    for (size_t i = 1; i < list.size(); ++i) {
      EXPECT_LE(list[i - 1].Sort, list[i].Sort);
      // A VIP skin may have lock type None without being the default, so it is left out of this
      // check.
      if (list[i].SubType != kSkinSubType::Vip) {
        EXPECT_NE(list[i].LockType, kSkinLockType::None) << list[i].SkinId;
      }
    }
    EXPECT_EQ(SkinDataReader::CountSkinBody(k.body), static_cast<int>(k.count));
  }

  // The player groups: every one has skins; VIP ones are always available;
  // special ones cost coins, more the later they come.
  int lastPrice = 0;
  for (auto sub : {kSkinSubType::Normal, kSkinSubType::Special, kSkinSubType::Vip}) {
    const auto group = SkinDataReader::GetDataWhereSkinAndSubType(kSkinBody::Player, sub);
    EXPECT_FALSE(group.empty()) << zr::Enum::Name(sub);
    for (const auto& d : group) {
      if (sub == kSkinSubType::Vip) {
        EXPECT_EQ(d.Status, kSkinStatus::Unlock) << d.SkinId;
      }
      if (sub == kSkinSubType::Special) {
        EXPECT_EQ(d.LockType, kSkinLockType::Coin) << d.SkinId;
        // The comparison is strict and follows list order, with lastPrice starting at 0: the first
        // special skin must cost more than 0, and no two may cost the same.
        EXPECT_GT(d.Price, lastPrice) << d.SkinId;
        lastPrice = d.Price;
      }
    }
  }
  EXPECT_EQ(SkinDataReader::CountAll(), static_cast<int>(entries.size()));
}

// --- queries on a catalogue of the test's own ---------------------------

class CatalogueTest : public ziprail::test::StoreTest {
 protected:
  // Replaces the catalogue the reader sees. The temporary stream is closed at the end of its
  // statement, so the file is complete before the root points at it, and a second call overwrites
  // the first text.
  void UseCatalogue(const std::string& json) {
    std::ofstream(dir.path() / "skin_data.json") << json;
    zr::Resources::SetRoot(dir.str());
  }
  // id, skin id, body, sub type, lock type, sort, price
  static std::string Entry(int id, int skin, int body, int sub, int lock, int sort, int price = 0) {
    // Writes one row with bare numbers: Entry(2, 3, 1, 0, 2, 1, 50) gives id 2, skin_id 3, type_id
    // 1, sub_type_id 0, lock_type_id 2, sort 1, price 50. The values are not checked, so a test
    // can pass a lock type that does not exist.
    return "{\"id\":" + std::to_string(id) + ",\"skin_id\":" + std::to_string(skin) +
           ",\"type_id\":" + std::to_string(body) + ",\"sub_type_id\":" + std::to_string(sub) +
           ",\"lock_type_id\":" + std::to_string(lock) + ",\"sort\":" + std::to_string(sort) +
           ",\"price\":" + std::to_string(price) + "}";
  }
  void SetUp() override {
    // The base fixture goes first, so that the root set by UseCatalogue is the one in force when
    // the test body starts.
    StoreTest::SetUp();
    // Handles out of order, each lock type once plus one unknown lock type (7).
    UseCatalogue("[" + Entry(1, 0, 1, 0, 0, 5) + "," + Entry(2, 3, 1, 0, 2, 1, 50) + "," +
                 Entry(3, 1, 1, 1, 1, 3) + "," + Entry(4, 2, 1, 1, 3, 2) + "," + Entry(5, 4, 1, 0, 7, 4) +
                 "," + Entry(6, 0, 0, 0, 0, 0) + "," + Entry(7, 5, 0, 1, 2, 1, 900) + "," +
                 Entry(8, 5, 0, 1, 2, 2, 901) + "]");
  }
};

TEST_F(CatalogueTest, ListQueriesFollowSortAndStoredState) {
  // Handles 3, 2, 1, 4 and 0 have sort values 1 to 5 in that order, while the file lists them as
  // 0, 3, 1, 2, 4.
  EXPECT_EQ(SkinIds(SkinDataReader::GetDataWhereSkinType(kSkinBody::Handle)),
            (std::vector<int>{3, 2, 1, 4, 0}));
  EXPECT_EQ(SkinIds(SkinDataReader::GetDataWhereSkinAndSubType(kSkinBody::Handle, kSkinSubType::Special)),
            (std::vector<int>{2, 1}));
  EXPECT_TRUE(SkinDataReader::GetDataWhereSkinType(kSkinBody::Flag).empty());

  // Lock type None and unknown lock types are unlocked whatever the store says.
  UserDataHelper::SetSkinStatus(kSkinBody::Handle, 0, kSkinStatus::Lock);
  // The stored value is meant to lose here: skin 4 has the unknown lock type 7, so the list
  // queries below still give it as unlocked. Skin 1 has a known lock type, so its stored CanUnlock
  // shows.
  UserDataHelper::SetSkinStatus(kSkinBody::Handle, 4, kSkinStatus::CanUnlock);
  UserDataHelper::SetSkinStatus(kSkinBody::Handle, 1, kSkinStatus::CanUnlock);
  struct Case {
    kSkinStatus status;
    std::vector<int> ids;
  };
  // Skins 3 and 2 were never given a status, and a skin with nothing stored reads as Lock. Each
  // expected list keeps display order, which is why 4 stands before 0.
  for (const Case& c : {Case{kSkinStatus::Unlock, {4, 0}}, Case{kSkinStatus::Lock, {3, 2}},
                        Case{kSkinStatus::CanUnlock, {1}}})
    EXPECT_EQ(SkinIds(SkinDataReader::GetDataWhereSkinTypeAndStatus(kSkinBody::Handle, c.status)), c.ids)
        << zr::Enum::Name(c.status);

  // The counting queries go by the stored value alone.
  EXPECT_EQ(SkinDataReader::CountAll(), 8);
  EXPECT_EQ(SkinDataReader::CountSkinBody(kSkinBody::Handle), 5);
  EXPECT_EQ(SkinDataReader::CountSkinBodyWhereStatus(kSkinBody::Handle, kSkinStatus::Lock), 3);  // 0, 2, 3
  // These are skins 1 and 4. Skin 4 counts as CanUnlock here although the list query above reports
  // it as unlocked, so the two kinds of query cannot replace each other.
  EXPECT_EQ(SkinDataReader::CountSkinBodyWhereStatus(kSkinBody::Handle, kSkinStatus::CanUnlock), 2);
  // Three handles and three player entries. The two entries sharing player skin id 5 count
  // separately, since entries are counted rather than distinct skin ids.
  EXPECT_EQ(SkinDataReader::CountAllWhereStatus(kSkinStatus::Lock), 6);
  // Skins with lock type None have no stored Unlock of their own, so they add nothing to this
  // count.
  EXPECT_EQ(SkinDataReader::CountAllWhereStatus(kSkinStatus::Unlock), 0);
}

TEST_F(CatalogueTest, RecordsAreSnapshotsOfStatusAndSelection) {
  // The fields are compared with the second row of the test catalogue, Entry(2, 3, 1, 0, 2, 1,
  // 50), so a mix-up between the entry id 2 and the skin id 3 would show.
  auto before = SkinDataReader::GetData(kSkinBody::Handle, 3);
  ASSERT_TRUE(before);
  EXPECT_EQ(before->Id, 2);
  EXPECT_EQ(before->Body, kSkinBody::Handle);
  EXPECT_EQ(before->SubType, kSkinSubType::Normal);
  EXPECT_EQ(before->LockType, kSkinLockType::Coin);
  EXPECT_EQ(before->Sort, 1);
  EXPECT_EQ(before->Price, 50);
  EXPECT_EQ(before->Status, kSkinStatus::Lock);
  EXPECT_FALSE(before->Selected);

  UserDataHelper::SetSkinStatus(kSkinBody::Handle, 3, kSkinStatus::Unlock);
  UserDataHelper::SetSelectedSkinId(kSkinBody::Handle, 3);
  // The record fetched earlier keeps its old status. Code that changes the store has to fetch the
  // record again to see the change.
  EXPECT_EQ(before->Status, kSkinStatus::Lock);
  const auto after = SkinDataReader::GetData(kSkinBody::Handle, 3);
  EXPECT_EQ(after->Status, kSkinStatus::Unlock);
  EXPECT_TRUE(after->Selected);
  EXPECT_EQ(SkinDataReader::GetSelectedData(kSkinBody::Handle)->SkinId, 3);
  // Exactly one handle may carry the flag, so selecting 3 must also take it away from whichever
  // handle had it before.
  for (const auto& d : SkinDataReader::GetDataWhereSkinType(kSkinBody::Handle))
    EXPECT_EQ(d.Selected, d.SkinId == 3) << d.SkinId;
  // The selection is per body: player skin 0 is still the player's.
  EXPECT_TRUE(SkinDataReader::GetData(kSkinBody::Player, 0)->Selected);

  EXPECT_FALSE(SkinDataReader::GetData(kSkinBody::Handle, 99));
  EXPECT_FALSE(SkinDataReader::GetData(kSkinBody::Flag, 0));
  // The store accepts a selection that the catalogue has no entry for. The lookup then comes back
  // empty, so callers have to test the result before using it.
  UserDataHelper::SetSelectedSkinId(kSkinBody::Flag, 2);
  EXPECT_FALSE(SkinDataReader::GetSelectedData(kSkinBody::Flag));
  // Two entries with one skin id: the first in display order answers.
  EXPECT_EQ(SkinDataReader::GetData(kSkinBody::Player, 5)->Id, 7);
}

TEST_F(CatalogueTest, NextUnlockIsARandomLockedSkinOfTheSubType) {
  std::map<int, int> drawn;
  // Two skins qualify, so if the draw is even the chance that 200 draws miss one of them is 2 ×
  // (1/2)^200, too small to make the test flaky.
  for (int i = 0; i < 200; ++i) {
    auto d = SkinDataReader::GetNextUnlockData(kSkinBody::Handle, kSkinSubType::Special);
    ASSERT_TRUE(d);
    EXPECT_FALSE(d->Selected);
    EXPECT_EQ(d->Status, kSkinStatus::Lock);
    ++drawn[d->SkinId];
  }
  EXPECT_EQ(drawn.size(), 2u);  // both locked special handles come up
  EXPECT_TRUE(drawn.count(1) && drawn.count(2));

  // With handle 1 unlocked only handle 2 is left, so every draw has to give it.
  UserDataHelper::SetSkinStatus(kSkinBody::Handle, 1, kSkinStatus::Unlock);
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(SkinDataReader::GetNextUnlockData(kSkinBody::Handle, kSkinSubType::Special)->SkinId, 2);
  UserDataHelper::SetSkinStatus(kSkinBody::Handle, 2, kSkinStatus::CanUnlock);  // not Lock either
  EXPECT_FALSE(SkinDataReader::GetNextUnlockData(kSkinBody::Handle, kSkinSubType::Special));
  // The catalogue has no VIP handle at all, and that gives the same empty result as a group with
  // nothing left to unlock.
  EXPECT_FALSE(SkinDataReader::GetNextUnlockData(kSkinBody::Handle, kSkinSubType::Vip));
  // Always-owned skins are never offered; an offer is never marked selected.
  UserDataHelper::SetSelectedSkinId(kSkinBody::Handle, 3);
  const auto offer = SkinDataReader::GetNextUnlockData(kSkinBody::Handle, kSkinSubType::Normal);
  ASSERT_TRUE(offer);
  // The normal handles are 0, 3 and 4. Lock types None and 7 make 0 and 4 unlocked, which leaves 3
  // as the one candidate, still locked although it has just been selected.
  EXPECT_EQ(offer->SkinId, 3);
  EXPECT_FALSE(offer->Selected);
}

TEST_F(CatalogueTest, AMalformedCatalogueIsLoggedAndLeavesTheGoodEntries) {
  struct Case {
    std::string json;
    int count;  // entries that survive
    // Cases expect an error in the log unless they say otherwise; the one with numbers written as
    // strings is the exception.
    bool logged = true;
  };
  // A bad row costs only itself: {"id": 2} lacks its other fields and is dropped while the row
  // before it stays. A skin id must be a whole number that fits an int, so 4.5, true and "4x" are
  // refused, and so is 4294967296, which is 2^32 and would become 0 if cut to 32 bits. Spaces
  // around the digits and a leading sign are accepted. The order matters, because cases[6] is used
  // again below.
  const Case cases[] = {
      {"not json", 0},
      {"", 0},
      {"{}", 0},
      {"null", 0},
      {"[1, \"x\", null]", 0},
      {"[" + Entry(1, 0, 1, 0, 0, 0) + ", {\"id\": 2}]", 1},
      {R"([{"id":"3","skin_id":" 4 ","type_id":"1","sub_type_id":0,"lock_type_id":0,"sort":"-2","price":"+10"}])",
       1, false},
      {R"([{"id":1,"skin_id":4.5,"type_id":1,"sub_type_id":0,"lock_type_id":0,"sort":0,"price":0}])", 0},
      {R"([{"id":1,"skin_id":true,"type_id":1,"sub_type_id":0,"lock_type_id":0,"sort":0,"price":0}])", 0},
      {R"([{"id":1,"skin_id":4294967296,"type_id":1,"sub_type_id":0,"lock_type_id":0,"sort":0,"price":0}])",
       0},
      {R"([{"id":1,"skin_id":"4x","type_id":1,"sub_type_id":0,"lock_type_id":0,"sort":0,"price":0}])", 0},
  };
  for (const auto& c : cases) {
    UseCatalogue(c.json);
    // A fresh capture for each case keeps the errors of one from counting for the next.
    zr::test::LogCapture log(true);
    EXPECT_EQ(SkinDataReader::CountAll(), c.count) << c.json;
    // Each row that survives has type_id 1, a handle, so the handle list must be as long as the
    // whole count.
    EXPECT_EQ(static_cast<int>(SkinDataReader::GetDataWhereSkinType(kSkinBody::Handle).size()), c.count)
        << c.json;
    EXPECT_EQ(!log.Messages(zr::LogLevel::Error).empty(), c.logged) << c.json;
    EXPECT_EQ(log.Text().find("SkinDataReader") != std::string::npos, c.logged) << c.json;
  }
  // Strings of digits are read as their numbers.
  UseCatalogue(cases[6].json);
  const auto d = SkinDataReader::GetData(kSkinBody::Handle, 4);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Id, 3);
  EXPECT_EQ(d->Sort, -2);
  EXPECT_EQ(d->Price, 10);

  // A missing resource is an empty catalogue.
  zr::Resources::SetRoot((dir.path() / "nowhere").string());
  zr::test::LogCapture log(true);
  EXPECT_EQ(SkinDataReader::CountAll(), 0);
  // With no entries there is nothing to draw from, and the draw must give an empty result rather
  // than fail.
  EXPECT_FALSE(SkinDataReader::GetNextUnlockData(kSkinBody::Player, kSkinSubType::Normal));
  EXPECT_FALSE(log.Messages(zr::LogLevel::Error).empty());
}

// --- prices and paths ---------------------------------------------------

class SkinHelperTest : public ziprail::test::StoreTest {};

TEST_F(SkinHelperTest, PriceLadderPerBody) {
  struct Case {
    int bought, price;
  };
  // The price goes by how many skins of that body were bought: 50, 100, 300, then 500 for the
  // fourth and every later one tried. A negative count is priced like none bought.
  for (const Case c :
       {Case{0, 50}, Case{1, 100}, Case{2, 300}, Case{3, 500}, Case{4, 500}, Case{9, 500}, Case{-3, 50}}) {
    // The count is stored under the name with c_ in front, while IncrementAnalyticsCount below is
    // given the name without it.
    zr::PlayerPrefs::SetInt("c_buy_skin_line", c.bought);
    EXPECT_EQ(SkinDataHelper::GetSkinPrice(kSkinBody::Line), c.price) << c.bought << " bought";
    EXPECT_EQ(SkinDataHelper::GetSkinPrice(kSkinBody::Handle), 50);  // the other bodies count apart
  }
  // Buying through the counter raises the next price.
  const std::string key = SkinDataHelper::GetSkinBoughtIncrementKey(kSkinBody::Particle);
  EXPECT_EQ(key, "buy_skin_particle");
  // The first purchase moves the count from 0 to 1, so the sequence starts at 100; the fourth
  // leaves the price at 500.
  for (int want : {100, 300, 500, 500}) {
    UserDataHelper::IncrementAnalyticsCount(key);
    EXPECT_EQ(SkinDataHelper::GetSkinPrice(kSkinBody::Particle), want);
  }
  EXPECT_EQ(SkinDataHelper::GetSkinBoughtIncrementKey(kSkinBody::Player), "buy_skin_player");
  EXPECT_EQ(SkinDataHelper::GetSkinBoughtIncrementKey(kSkinBody::Flag), "buy_skin_flag");
}

TEST_F(SkinHelperTest, PrisonerSwitchAndResourcePaths) {
  struct Case {
    const char* sheet;
    kSkinBody body;
    int skinId;
    const char* object;
    const char* icon;
  };
  // The prisoner look needs skin 0 and a switch of 1, as a number or as the string "1"; a JSON
  // true does not turn it on. The object path ignores the body, so handle 0 gets the prisoner
  // object too, but only the player's icon changes.
  const Case cases[] = {
      {"{}", kSkinBody::Player, 0, "PlayerSkin/obj_0", "Skins/ic_skin_0"},
      {R"({"use_jailbreak_skin": 1})", kSkinBody::Player, 0, "PlayerSkin/prisoner", "Skins/ic_skin_prisoner"},
      {R"({"use_jailbreak_skin": 1})", kSkinBody::Player, 1, "PlayerSkin/obj_1", "Skins/ic_skin_1"},
      {R"({"use_jailbreak_skin": "1"})", kSkinBody::Player, 0, "PlayerSkin/prisoner",
       "Skins/ic_skin_prisoner"},
      {R"({"use_jailbreak_skin": true})", kSkinBody::Player, 0, "PlayerSkin/obj_0", "Skins/ic_skin_0"},
      {R"({"use_jailbreak_skin": 0})", kSkinBody::Player, 25, "PlayerSkin/obj_25", "Skins/ic_skin_25"},
      {R"({"use_jailbreak_skin": 1})", kSkinBody::Line, 3, "PlayerSkin/obj_3", "SkinExtras/line/ic_skin_3"},
      {R"({"use_jailbreak_skin": 1})", kSkinBody::Handle, 0, "PlayerSkin/prisoner",
       "SkinExtras/handle/ic_skin_0"},
      {"{}", kSkinBody::Particle, 11, "PlayerSkin/obj_11", "SkinExtras/particle/ic_skin_11"},
      {"{}", kSkinBody::Flag, 2, "PlayerSkin/obj_2", "SkinExtras/flag/ic_skin_2"},
  };
  for (const auto& c : cases) {
    App::Core::Manager::ConfigManager::I().SetJson(c.sheet);
    SkinData d;
    d.Body = c.body;
    d.SkinId = c.skinId;
    // Wrapping the expected path in std::string compares the text; two const char pointers would
    // be compared by address.
    EXPECT_EQ(SkinDataHelper::UseJailbreakSkin(c.skinId), std::string(c.object) == "PlayerSkin/prisoner")
        << c.sheet;
    EXPECT_EQ(d.GetObjectPath(), c.object) << c.sheet << " skin " << c.skinId;
    EXPECT_EQ(d.GetIconPath(), c.icon) << c.sheet << " skin " << c.skinId;
  }
}

}  // namespace
