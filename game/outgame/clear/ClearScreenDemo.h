#pragma once
// Opens the clear screen on its own with a sample result, over and over, so
// it can be looked at and played with without clearing a stage
// (scene "ClearScreenDemo"). Pays the coins as the stage flow does: the base
// reward before the screen opens, the roulette's extra when it is won.
#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"

namespace App::Core::Controller {

class UIClearController;

class ClearScreenDemo : public zr::Component {
  ZR_COMPONENT(ClearScreenDemo)

 public:
  void Fields(zr::FieldVisitor& f) override;

  zr::Ref<UIClearController> _clearController;
  bool _useRoulette = true;
  int _claimCoin = 10;
  // Seconds before the screen opens, and before it opens again after next.
  float _delay = 0.3f;
  float _againDelay = 1.2f;

 protected:
  void Start() override;

 private:
  void Open();
};

}  // namespace App::Core::Controller
