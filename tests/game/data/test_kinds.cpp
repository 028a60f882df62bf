/*
 * Writes reflected enums out as lines of Name=value text and compares them with fixed lines, so a
 * renamed, moved or renumbered member fails with both texts shown. Members reads the live
 * declaration, while Numbered builds the expected side for enums whose names just count up. Two
 * constants are checked at the end.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Enum.h"
#include "game/data/Define.h"
#include "game/ingame/const/GameKinds.h"

namespace {

// "Name=value Name=value ..." in declaration order.
template <zr::ReflectedEnum E>
std::string Members() {
  std::string out;
  // The separator goes before a member, except the first, so no trailing space upsets the
  // comparison.
  for (const auto& m : zr::Enum::Info<E>().members)
    out += (out.empty() ? "" : " ") + m.name + "=" + std::to_string(m.value);
  return out;
}

// Names count from 1 but values from 0: Numbered("Flag", 3) gives "Flag1=0 Flag2=1 Flag3=2".
std::string Numbered(const std::string& prefix, int count) {
  std::string out;
  for (int i = 1; i <= count; ++i)
    out += (i > 1 ? " " : "") + prefix + std::to_string(i) + "=" + std::to_string(i - 1);
  return out;
}

TEST(Kinds, MembersAndValuesAreTheStoredOnes) {
  // These numbers are stored and exchanged (skin ids, stage list fields): a
  // member moved or renumbered would change what saved games mean.
  using namespace App::Game::Const;
  namespace D = App::Core::Const::Define;
  // Neighbouring literals are joined without a gap, so a piece that ends inside a list needs its
  // trailing space; otherwise Sky_2=11 and Mario=12 would run together.
  const std::pair<std::string, std::string> cases[] = {
      {Members<App::Core::Const::kCoinDrawStatus>(), "None=0 UpdateNoAnimation=1 UpdateWithAnimation=2"},
      {Members<kLocation>(),
       "Sky_1=0 Electro=1 Cloud=2 Simple=3 Lava=4 Poison=5 Universe=6 Snow=7 Mountain=8 Desert=9 Fancy=10 "
       "Sky_2=11 "
       "Mario=12 Kitchien=13 Underground=14 Castle=15 Factory=16 GreenBack=17 Shirokuro=18"},
      {Members<kFloorType>(),
       "None=-1 Water=0 Electro=1 BlockToge=2 GrassToge=3 Lava=4 Poison=5 Universe=6 Shirokuro=7"},
      {Members<kGoalType>(), "Flag=0 Tower=1 Meat=2 Woman=3 Soft=4"},
      {Members<kPlayerType>(),
       "Male=0 Ninja=1 Prince=2 Wrestling=3 Cheer=4 Sumo=5 Showman=6 Muscle=7 Romeo=8 Fireman=9 Gas=10 "
       "Diver=11 "
       "Abo=12 TightsMan=13 Monster=14 Hulk=15 Bloody=16 Superman=17 Pooh=18 Jason=19 Clown=20 Bone=21 "
       "HuggyWaggy=22 Zelvor=23 MiniChara=24 Prisoner=25"},
      {Members<kHandleType>(),
       "Bar=0 Fude=1 Pen=2 Sword=3 Skull=4 Drone=5 Propeller=6 AirPlane=7 Club=8 Bird=9 Rocket=10 Unko=11"},
      {Members<kHandleSpeed>(), "Normal=0 Fast=1 VeryFast=2"},
      {Members<kFlagType>(), Numbered("Flag", 12)},
      {Members<kGoalParticleType>(), Numbered("Particle", 12)},
      {Members<kDrawLineType>(), Numbered("Line", 12)},
      {Members<kLineColorType>(), "Pink=0 Green=1 Red=2"},
      {Members<kCameraPosition>(), "Normal=0 Front=1 Orthographic=2"},
      {Members<D::kSkinBody>(), "None=-1 Player=0 Handle=1 Line=2 Particle=3 Flag=4 __END__=5"},
      {Members<D::kSkinStatus>(), "Lock=0 CanUnlock=1 Unlock=2"},
      {Members<D::kSkinSubType>(), "Normal=0 Special=1 Vip=2"},
      {Members<D::kSkinLockType>(), "None=0 Reward=1 Coin=2 StageProgress=3"},
      {Members<D::kAcquiredSkinTiming>(), "SkinList=0 StagePlay=1"},
  };
  // EXPECT lets the loop go on, so one run reports all the enums that differ.
  for (const auto& [got, want] : cases) EXPECT_EQ(got, want);
  EXPECT_EQ(D::ClearCoin, 10);
  // Compares characters; plain equality of C strings would compare addresses.
  EXPECT_STREQ(D::LineColor, "#FF49D2");
}

}  // namespace
