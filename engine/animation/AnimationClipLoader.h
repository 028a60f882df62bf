#pragma once
// Clips as small JSON files under resources/, for interface animations that
// need no model (the format is in this folder's README):
//
//   resources/Animations/TitleShow.json
//   { "length": 0.4,
//     "curves": [ { "path": "Panel", "component": "RectTransform", "property": "anchoredPosition.y",
//                   "keys": [[0, -300], [0.4, 0]] } ],
//     "events": [ { "time": 0.4, "function": "DidShow_FrameEvent" } ] }
//
// Every problem (times that do not rise, keys of the wrong width, an unknown
// interpolation or key, numbers out of range) refuses the whole file with one
// message naming the file and the place in it; nothing is read out of range.
#include <memory>
#include <string>
#include <string_view>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Template.h"

namespace zr {

// Parses clip JSON. `file` names it in messages; `defaultName` is the clip's
// name when the file gives none. Null, with the reason in *error, when refused.
ClipPtr ParseAnimationClip(std::string_view jsonText, const std::string& file, const std::string& defaultName,
                           TemplateError* error = nullptr);

// Checks a clip built in code or by a loader: widths match their channels,
// times rise and are finite, sizes agree, the length covers the keys, events
// lie inside it. Empty when sound, else what is wrong.
std::string ValidateAnimationClip(const AnimationClip& clip);

// The clip at resources/<path>.json ("Animations/TitleShow"), parsed once
// and shared. Null (logged once, reason in *error) when missing or refused.
ClipPtr LoadAnimationClip(std::string_view path, TemplateError* error = nullptr);

// Forgets the loaded clip files (the next load reads them again).
void ClearAnimationClipCache();

}  // namespace zr
