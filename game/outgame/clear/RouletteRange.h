#pragma once
// One stretch of the roulette's bar: from Min to Max (both inclusive) in the
// needle's anchored x, paying Rate times the base reward.
#include "engine/core/FieldVisitor.h"

namespace App::Core::View {

struct RouletteRange {
  float Min = 0.f;
  float Max = 0.f;
  float Rate = 1.f;

  void Fields(zr::FieldVisitor& f) {
    f("Min", Min);
    f("Max", Max);
    f("Rate", Rate);
  }
};

}  // namespace App::Core::View
