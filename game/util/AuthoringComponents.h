#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"

// Data holders for the editing tools (replace objects by name with a
// template, copy bone transforms, copy materials). The tools do not run in
// the game; these components only keep their settings in the templates.
// The names are the ones the content already uses, misspellings included.

namespace MardleLib {

class ReplaceObjectWithPrefab : public zr::Component {
  ZR_COMPONENT(ReplaceObjectWithPrefab)
  void Fields(zr::FieldVisitor& f) override;

  std::string _SearchName;                  // objects with this name are replaced
  zr::ResourcePath _mRepacePrefab;          // the template put in their place
  zr::Ref<zr::SceneObject> _mOutputParent;  // where the copies go
};

}  // namespace MardleLib

namespace MardleLib::EditorUtils {

class BoneTrasformCopy : public zr::Component {
  ZR_COMPONENT(BoneTrasformCopy)
  void Fields(zr::FieldVisitor& f) override;

  zr::Ref<zr::SceneObject> _mSourceObject;
  zr::Ref<zr::SceneObject> _mDestinationObject;
  bool _IgnorePosition = false;
  bool _IgnoreRotation = false;
  bool _IgnoreScale = false;
};

class MaterialCopy : public zr::Component {
  ZR_COMPONENT(MaterialCopy)
  void Fields(zr::FieldVisitor& f) override;

  zr::Ref<zr::SceneObject> _mSourceObject;
  zr::Ref<zr::SceneObject> _mDestinationObject;
};

}  // namespace MardleLib::EditorUtils
