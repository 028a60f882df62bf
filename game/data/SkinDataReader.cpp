/*
 * Turns the "skin_data" text into catalogue entries and answers skin queries by joining them with
 * the player's stored selection and lock states. A query goes through ReadJson, which parses again
 * only when the text has changed, then filters by body and has CovertSkinData build a fresh record
 * from the store. The parsed catalogue is the only state kept between calls; statuses and
 * selections are looked up anew for each query. The two status counters skip the record step and
 * compare stored values directly.
 */
#include "game/data/SkinDataReader.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "engine/core/Resources.h"
#include "engine/math/Random.h"
#include "engine/log/Log.h"
#include "engine/state/StateContext.h"
#include "game/data/ConfigManager.h"
#include "game/data/UserDataHelper.h"

namespace App::Core::Service {

namespace {

using Json = nlohmann::json;
using namespace Const::Define;
using Data::UserDataHelper;

constexpr const char* kResource = "skin_data";

// A value that is a whole number within 32 bits, or a string of one.
std::optional<int> IntValue(const Json& value) {
  // The JSON library counts both signed and unsigned values as integers but not floats, so 3 is
  // accepted and 3.0 is refused.
  if (value.is_number_integer()) {
    // Unsigned values need their own branch: read as int64_t, 18446744073709551615 would turn into
    // -1 and pass the range test below.
    if (value.is_number_unsigned()) {
      const auto v = value.get<uint64_t>();
      return v <= INT32_MAX ? std::optional<int>(static_cast<int>(v)) : std::nullopt;
    }
    const auto v = value.get<int64_t>();
    return v >= INT32_MIN && v <= INT32_MAX ? std::optional<int>(static_cast<int>(v)) : std::nullopt;
  }
  if (value.is_string()) return Manager::ConfigManager::ParseInt(value.get_ref<const std::string&>());
  return std::nullopt;
}

// Fills one entry or gives up at the first bad key. The text left in `problem` is the middle of a
// sentence that ParseCatalogue completes, as in: entry 4 has no "sort"; left out.
std::optional<SkinCatalogueEntry> ReadEntry(const Json& object, std::string& problem) {
  if (!object.is_object()) {
    problem = "is not an object";
    return std::nullopt;
  }
  SkinCatalogueEntry e;
  // The pointers lead into `e`, so the loop fills the entry directly. A failure part way returns
  // nullopt, and the half-filled entry is never seen by the caller.
  const std::pair<const char*, int*> fields[] = {
      {"id", &e.id},
      {"skin_id", &e.skinId},
      {"type_id", &e.typeId},
      {"sub_type_id", &e.subTypeId},
      {"lock_type_id", &e.lockTypeId},
      {"sort", &e.sort},
      {"price", &e.price},
  };
  for (auto [key, out] : fields) {
    auto it = object.find(key);
    if (it == object.end()) {
      problem = std::string("has no \"") + key + "\"";
      return std::nullopt;
    }
    auto v = IntValue(*it);
    if (!v) {
      problem = std::string("has a non-integer \"") + key + "\"";
      return std::nullopt;
    }
    *out = *v;
  }
  return e;
}

// The stored selection of a body, for the list queries.
int SelectedId(kSkinBody body) { return UserDataHelper::SelectedSkinId(body); }

// Shared filter behind the list queries. It keeps catalogue order, and `selectedId` comes in as a
// parameter so that the selection is read once per query, not once per entry.
template <class Pred>
std::vector<Const::SkinData> Collect(kSkinBody body, int selectedId, Pred keep) {
  std::vector<Const::SkinData> out;
  for (const auto& entry : SkinDataReader::ReadJson()) {
    // Testing the body first avoids a status lookup in the store for entries of other bodies.
    if (entry.typeId != static_cast<int>(body)) continue;
    Const::SkinData data = SkinDataReader::CovertSkinData(entry, selectedId);
    if (keep(data)) out.push_back(std::move(data));
  }
  return out;
}

}  // namespace

// Entries are read in text order and sorted only afterwards, so the index in a log line is the
// position in the text, not the display position. Ids are not checked for duplicates.
std::vector<SkinCatalogueEntry> SkinDataReader::ParseCatalogue(std::string_view json,
                                                               std::string_view source) {
  std::vector<SkinCatalogueEntry> entries;
  // With exceptions off, malformed text gives a discarded value, which is not an array and so
  // takes the same path as valid JSON of the wrong shape.
  const Json parsed = Json::parse(json.begin(), json.end(), nullptr, /*allow_exceptions=*/false);
  if (!parsed.is_array()) {
    zr::Debug::LogError("SkinDataReader : " + std::string(source) + " is not a JSON list; no skins");
    return entries;
  }
  entries.reserve(parsed.size());
  for (size_t i = 0; i < parsed.size(); ++i) {
    std::string problem;
    if (auto e = ReadEntry(parsed[i], problem))
      entries.push_back(*e);
    else
      zr::Debug::LogError("SkinDataReader : " + std::string(source) + " entry " + std::to_string(i) + " " +
                          problem + "; left out");
  }
  // Stability matters to GetData as well: when two entries share a body and skin id, the first in
  // this order wins.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const SkinCatalogueEntry& a, const SkinCatalogueEntry& b) { return a.sort < b.sort; });
  return entries;
}

namespace {
// The run's last parse of the catalogue (zr::StateContext).
struct LastCatalogue {
  std::optional<std::string> text;
  std::vector<SkinCatalogueEntry> entries;
  bool missingReported = false;
};
}  // namespace

std::vector<SkinCatalogueEntry> SkinDataReader::ReadJson() {
  // The text is read every time (it may change under tests); parsing, and
  // its log lines, happen again only when the text did.
  LastCatalogue& last = zr::StateContext::Current().Get<LastCatalogue>();
  std::optional<std::string> text = zr::Resources::LoadText(kResource);
  if (!text) {
    // Logged once per absence, not on every query; the flag is cleared when the resource loads
    // again.
    if (!last.missingReported) zr::Debug::LogError("SkinDataReader : resource skin_data is missing; no skins");
    last.missingReported = true;
    // Forgetting the text makes the next successful load parse again, even if it brings back the
    // same text.
    last.text.reset();
    last.entries.clear();
    return {};
  }
  last.missingReported = false;
  // On the first call `last.text` holds nothing, which differs from any loaded text, even an empty
  // one, so the catalogue is parsed.
  if (last.text != text) {
    // Parsing reads `*text` through a view, so it has to come before the move on the next line.
    last.entries = ParseCatalogue(*text);
    last.text = std::move(text);
  }
  // Callers get a copy, so they can reorder or keep it without touching the remembered catalogue.
  return last.entries;
}

// The type numbers are cast without a range check, so an entry may carry a value that no
// enumerator names.
Const::SkinData SkinDataReader::CovertSkinData(const SkinCatalogueEntry& entry, int selectedId) {
  Const::SkinData data;
  data.Id = entry.id;
  data.SkinId = entry.skinId;
  data.Body = static_cast<kSkinBody>(entry.typeId);
  data.SubType = static_cast<kSkinSubType>(entry.subTypeId);
  data.LockType = static_cast<kSkinLockType>(entry.lockTypeId);
  data.Sort = entry.sort;
  data.Price = entry.price;
  // Only these three lock types consult the store. Any other value, including an unknown number,
  // makes the skin owned without a stored status.
  const bool lockable = data.LockType == kSkinLockType::Reward || data.LockType == kSkinLockType::Coin ||
                        data.LockType == kSkinLockType::StageProgress;
  data.Status = lockable ? UserDataHelper::SkinStatus(data.Body, data.SkinId) : kSkinStatus::Unlock;
  data.Selected = data.SkinId == selectedId;
  return data;
}

std::vector<Const::SkinData> SkinDataReader::GetDataWhereSkinType(kSkinBody skinBody) {
  return Collect(skinBody, SelectedId(skinBody), [](const SkinData&) { return true; });
}

std::vector<Const::SkinData> SkinDataReader::GetDataWhereSkinTypeAndStatus(kSkinBody skinBody,
                                                                           kSkinStatus status) {
  return Collect(skinBody, SelectedId(skinBody), [status](const SkinData& d) { return d.Status == status; });
}

std::vector<Const::SkinData> SkinDataReader::GetDataWhereSkinAndSubType(kSkinBody skinBody,
                                                                        kSkinSubType subType) {
  return Collect(skinBody, SelectedId(skinBody),
                 [subType](const SkinData& d) { return d.SubType == subType; });
}

// Draws from the skins whose computed status is Lock, so skins with a lock type that is always
// owned never come up. Nothing is stored here; unlocking the result is up to the caller.
std::optional<Const::SkinData> SkinDataReader::GetNextUnlockData(kSkinBody skinBody, kSkinSubType subType) {
  // -1 stands in for the selection so that no skin with an ordinary id is marked as selected.
  auto locked = Collect(skinBody, -1, [subType](const SkinData& d) {
    return d.Status == kSkinStatus::Lock && d.SubType == subType;
  });
  if (locked.empty()) return std::nullopt;
  auto& random = zr::Random::shared();
  const int n = static_cast<int>(locked.size());
  // The indexes need Range to leave out its upper bound, since `n` itself lies past the end. The
  // list is a private copy, so the swaps do not disturb catalogue order.
  for (int i = 0; i < n; ++i)
    std::swap(locked[static_cast<size_t>(i)], locked[static_cast<size_t>(random.Range(0, n))]);
  return locked[static_cast<size_t>(random.Range(0, n))];
}

std::optional<Const::SkinData> SkinDataReader::GetData(kSkinBody skinBody, int skinId) {
  const int selectedId = SelectedId(skinBody);
  for (const auto& entry : ReadJson())
    if (entry.typeId == static_cast<int>(skinBody) && entry.skinId == skinId)
      return CovertSkinData(entry, selectedId);
  return std::nullopt;
}

// Gives nullopt when the stored selection names a skin that the catalogue does not have for this
// body.
std::optional<Const::SkinData> SkinDataReader::GetSelectedData(kSkinBody skinBody) {
  return GetData(skinBody, SelectedId(skinBody));
}

int SkinDataReader::CountAll() { return static_cast<int>(ReadJson().size()); }

int SkinDataReader::CountSkinBody(kSkinBody skinBody) {
  // Held in a variable because each ReadJson call returns a separate vector, and begin and end
  // must belong to the same one.
  const auto entries = ReadJson();
  return static_cast<int>(std::count_if(
      entries.begin(), entries.end(),
      [skinBody](const SkinCatalogueEntry& e) { return e.typeId == static_cast<int>(skinBody); }));
}

// An always-owned skin with nothing stored counts as Lock here, while CovertSkinData reports it as
// Unlock, so these totals can differ from the length of a status query. Each comparison adds 0 or
// 1.
int SkinDataReader::CountAllWhereStatus(kSkinStatus status) {
  int n = 0;
  for (const auto& e : ReadJson())
    n += UserDataHelper::SkinStatus(static_cast<kSkinBody>(e.typeId), e.skinId) == status;
  return n;
}

int SkinDataReader::CountSkinBodyWhereStatus(kSkinBody skinBody, kSkinStatus status) {
  int n = 0;
  for (const auto& e : ReadJson())
    n += e.typeId == static_cast<int>(skinBody) && UserDataHelper::SkinStatus(skinBody, e.skinId) == status;
  return n;
}

}  // namespace App::Core::Service
