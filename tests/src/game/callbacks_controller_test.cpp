/*
 * Checks that coins added through the shared CallbacksController reach the stored total, with or
 * without a reward type, and that the total stops at the largest int.
 */
#include "src/game/callbacks_controller.h"

#include <climits>

#include "engine/core/game_object.h"
#include "src/shared/my_game_prefs.h"
#include "tests/src/game/hud_fixture.h"

using namespace engine;

namespace rr::testing {

using CoinBalanceTest = HudTest;

TEST_F(CoinBalanceTest, AddCoinsBothFormsInOneFrame) {
  GameObject* services = GameObject::Create("services");
  services->AddComponent<CallbacksController>();
  ASSERT_TRUE(CallbacksController::instance);
  // Adding nothing still creates the key.
  CallbacksController::instance->AddCoins(0);
  EXPECT_TRUE(PlayerPrefs::HasKey(MyGamePrefs::TotalCoins));
  CallbacksController::instance->AddCoins(500, RewardDescType::WelcomeGift,
                                          RewardType::WelcomeGift);
  EXPECT_EQ(PlayerPrefs::GetInt(MyGamePrefs::TotalCoins), 500);
  // Two calls before one frame must both count: 500 + 100 + 250 = 850.
  CallbacksController::instance->AddCoins(100);
  CallbacksController::instance->AddCoins(250, RewardDescType::Gift, RewardType::Gift);
  MainLoop::RunFrames(1);
  EXPECT_EQ(PlayerPrefs::GetInt(MyGamePrefs::TotalCoins), 850);
  // Only 5 below the limit, so adding 100 would overflow a plain int sum.
  PlayerPrefs::SetInt(MyGamePrefs::TotalCoins, INT_MAX - 5);
  CallbacksController::instance->AddCoins(100);  // saturates, never wraps negative
  EXPECT_EQ(PlayerPrefs::GetInt(MyGamePrefs::TotalCoins), INT_MAX);
  Destroy(services);
  MainLoop::RunFrames(1);
  // Once the owner is destroyed and a frame has run, the shared instance reads as empty.
  EXPECT_FALSE(CallbacksController::instance);
}

}  // namespace rr::testing
