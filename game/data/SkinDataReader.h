#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "game/data/Define.h"
#include "game/data/SkinData.h"

namespace App::Core::Service {

// One entry of the built-in catalogue (resource "skin_data"), as written there.
struct SkinCatalogueEntry {
  int id = 0;
  int skinId = 0;
  int typeId = 0;      // kSkinBody
  int subTypeId = 0;   // kSkinSubType
  int lockTypeId = 0;  // kSkinLockType
  int sort = 0;
  int price = 0;
};

// Answers skin queries from the catalogue combined with the stored lock
// states and selections. Every query builds new records, so a record never
// changes after it is returned.
//
// The catalogue is a JSON list of objects with the integer keys "id",
// "skin_id", "type_id", "sub_type_id", "lock_type_id", "sort" and "price"
// (numbers, or strings of decimal digits). It ships with the app, but a bad
// one must not take the game down: a text that is not a list gives an empty
// catalogue and an entry with a missing or non-integer key is left out, each
// with a log line.
class SkinDataReader {
 public:
  using SkinData = Const::SkinData;
  using kSkinBody = Const::Define::kSkinBody;
  using kSkinStatus = Const::Define::kSkinStatus;
  using kSkinSubType = Const::Define::kSkinSubType;

  SkinDataReader() = delete;

  // All skins of the body, in catalogue order (ascending "sort").
  static std::vector<SkinData> GetDataWhereSkinType(kSkinBody skinBody);
  static std::vector<SkinData> GetDataWhereSkinTypeAndStatus(kSkinBody skinBody, kSkinStatus status);
  static std::vector<SkinData> GetDataWhereSkinAndSubType(kSkinBody skinBody, kSkinSubType subType);
  // A uniformly random locked skin of that body and sub-type (Selected false);
  // none when every one is unlocked.
  static std::optional<SkinData> GetNextUnlockData(kSkinBody skinBody, kSkinSubType subType);
  // The first skin of the body with that skin id.
  static std::optional<SkinData> GetData(kSkinBody skinBody, int skinId);
  static std::optional<SkinData> GetSelectedData(kSkinBody skinBody);
  static int CountAll();
  static int CountSkinBody(kSkinBody skinBody);
  // These two count by the stored status alone (default Lock), whatever the lock type.
  static int CountAllWhereStatus(kSkinStatus status);
  static int CountSkinBodyWhereStatus(kSkinBody skinBody, kSkinStatus status);

  // The catalogue in display order (stable for equal "sort").
  static std::vector<SkinCatalogueEntry> ReadJson();
  // The same for a catalogue text; `source` names it in log lines.
  static std::vector<SkinCatalogueEntry> ParseCatalogue(std::string_view json,
                                                        std::string_view source = "skin_data");
  // A record of an entry with the stored status and the selection `selectedId`.
  static SkinData CovertSkinData(const SkinCatalogueEntry& entry, int selectedId);
};

}  // namespace App::Core::Service
