/*
 * Carries out the two outcomes of the singleton check, outside the template.
 */
#include "game/util/SingletonComponent.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"

namespace MardleLib::detail {

void KeepSingleton(zr::Component& self) { zr::DontDestroyOnLoad(self.sceneObject()); }

// Destroys the component alone: its scene object and the other components there stay.
void RejectDuplicateSingleton(zr::Component& self, std::string_view typeName, const zr::Component& kept) {
  zr::Destroy(&self);
  zr::Debug::LogError(std::string(typeName) + "は既に他のシーンオブジェクト(" + kept.sceneObject().name() +
                      ")にアタッチされているため、このコンポーネントを破棄しました。");
}

}  // namespace MardleLib::detail
