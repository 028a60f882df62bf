#include <gtest/gtest.h>

#include <memory>

#include "engine/state/StateContext.h"

namespace {

// Every test runs in a state of its own (settings, log, screen, the game's
// singletons...), so no test sees what another left behind, in any order.
class FreshStatePerTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { _state = std::make_unique<zr::ScopedStateContext>(); }
  void OnTestEnd(const ::testing::TestInfo&) override { _state.reset(); }

  std::unique_ptr<zr::ScopedStateContext> _state;
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStatePerTest);
  return RUN_ALL_TESTS();
}
