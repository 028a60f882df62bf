#pragma once
// The in-game kinds. The skin kinds (kPlayerType, kHandleType, kFlagType,
// kGoalParticleType, kDrawLineType) are the skin ids of the catalogue and of
// the stored selections: a stored id becomes one of these by a plain cast.
#include "engine/core/Enum.h"

namespace App::Core::Const {

// Pulsed by the coin redraw: an update kind, then None again.
ZR_ENUM(kCoinDrawStatus, int, None = 0, UpdateNoAnimation = 1, UpdateWithAnimation = 2)

}  // namespace App::Core::Const

namespace App::Game::Const {

using App::Core::Const::kCoinDrawStatus;

ZR_ENUM(kLocation, int, Sky_1 = 0, Electro = 1, Cloud = 2, Simple = 3, Lava = 4, Poison = 5, Universe = 6,
        Snow = 7, Mountain = 8, Desert = 9, Fancy = 10, Sky_2 = 11, Mario = 12, Kitchien = 13,
        Underground = 14, Castle = 15, Factory = 16, GreenBack = 17, Shirokuro = 18)

// None: the stage has no floor hazard (the one negative member).
ZR_ENUM(kFloorType, int, None = -1, Water = 0, Electro = 1, BlockToge = 2, GrassToge = 3, Lava = 4,
        Poison = 5, Universe = 6, Shirokuro = 7)

ZR_ENUM(kGoalType, int, Flag = 0, Tower = 1, Meat = 2, Woman = 3, Soft = 4)

ZR_ENUM(kPlayerType, int, Male = 0, Ninja = 1, Prince = 2, Wrestling = 3, Cheer = 4, Sumo = 5, Showman = 6,
        Muscle = 7, Romeo = 8, Fireman = 9, Gas = 10, Diver = 11, Abo = 12, TightsMan = 13, Monster = 14,
        Hulk = 15, Bloody = 16, Superman = 17, Pooh = 18, Jason = 19, Clown = 20, Bone = 21, HuggyWaggy = 22,
        Zelvor = 23, MiniChara = 24, Prisoner = 25)

ZR_ENUM(kHandleType, int, Bar = 0, Fude = 1, Pen = 2, Sword = 3, Skull = 4, Drone = 5, Propeller = 6,
        AirPlane = 7, Club = 8, Bird = 9, Rocket = 10, Unko = 11)

ZR_ENUM(kHandleSpeed, int, Normal = 0, Fast = 1, VeryFast = 2)

ZR_ENUM(kFlagType, int, Flag1 = 0, Flag2 = 1, Flag3 = 2, Flag4 = 3, Flag5 = 4, Flag6 = 5, Flag7 = 6,
        Flag8 = 7, Flag9 = 8, Flag10 = 9, Flag11 = 10, Flag12 = 11)

ZR_ENUM(kGoalParticleType, int, Particle1 = 0, Particle2 = 1, Particle3 = 2, Particle4 = 3, Particle5 = 4,
        Particle6 = 5, Particle7 = 6, Particle8 = 7, Particle9 = 8, Particle10 = 9, Particle11 = 10,
        Particle12 = 11)

ZR_ENUM(kDrawLineType, int, Line1 = 0, Line2 = 1, Line3 = 2, Line4 = 3, Line5 = 4, Line6 = 5, Line7 = 6,
        Line8 = 7, Line9 = 8, Line10 = 9, Line11 = 10, Line12 = 11)

ZR_ENUM(kLineColorType, int, Pink = 0, Green = 1, Red = 2)

ZR_ENUM(kCameraPosition, int, Normal = 0, Front = 1, Orthographic = 2)

}  // namespace App::Game::Const
