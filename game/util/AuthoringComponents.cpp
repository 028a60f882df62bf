/*
 * Binds the settings of the editing-tool components to the visitor under string keys equal to the
 * member names. The content uses these spellings, so a key changed here alone would no longer
 * match it.
 */
#include "game/util/AuthoringComponents.h"

namespace MardleLib {

void ReplaceObjectWithPrefab::Fields(zr::FieldVisitor& f) {
  f("_SearchName", _SearchName);
  f("_mRepacePrefab", _mRepacePrefab);
  f("_mOutputParent", _mOutputParent);
}

}  // namespace MardleLib

namespace MardleLib::EditorUtils {

void BoneTrasformCopy::Fields(zr::FieldVisitor& f) {
  f("_mSourceObject", _mSourceObject);
  f("_mDestinationObject", _mDestinationObject);
  f("_IgnorePosition", _IgnorePosition);
  f("_IgnoreRotation", _IgnoreRotation);
  f("_IgnoreScale", _IgnoreScale);
}

void MaterialCopy::Fields(zr::FieldVisitor& f) {
  f("_mSourceObject", _mSourceObject);
  f("_mDestinationObject", _mDestinationObject);
}

}  // namespace MardleLib::EditorUtils
