#pragma once

#include <span>
#include <string>

#include "platform/audio/audio.h"
#include "platform/canvas/canvas.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/store/store.h"
#include "platform/core/run_state.h"
#include "state/menu_values.h"

// The main menu: the coin balance, the daily reward when one is due, the road into the game,
// the outbound links and a confirmation before quitting. Its statics are read by the other
// screens and the level.
class MainScript_ZR : public engine::Component {
 public:
  // The values behind the statics below: one set per run, made with the world.
  struct Statics {
    MainScript_ZR* instance = nullptr;  // the live main menu, while one exists
  };
  static constexpr engine::RunValue<&Statics::instance> instance{};
  // coin balance in memory, mirroring "Score" as last loaded or changed
  static constexpr engine::RunValue<&MenuValues::score> score{};

  engine::Ref<engine::GameObject> loadingPanel;      // shown by Play
  engine::Ref<engine::GameObject> dailyRewardPanel;  // carries Check_Daily_Reward
  engine::Ref<engine::GameObject> dialogexit;        // exit confirmation with yes and no
  engine::ClipRef buttonSound;                       // click of the menu's buttons
  engine::Ref<engine::Text> scoretext;               // the coin balance

  void awake() override;
  void onEnable() override;
  void onDestroy() override;

  void Play();
  void Continue();
  void LoadNext();
  void privacyPolicy();
  void MoreGames();
  void FeedBack();
  void Exit();
  void ButtonYes();
  void ButtonNo();

  /// Adds `coins` to the saved balance (not the one in memory), shows and saves the sum.
  void dailyRewardAddCoins(int coins);
  /// The same, saving the sum in one commit with `alongWith` (the claim that pays it).
  void dailyRewardAddCoins(int coins, std::span<const engine::IntWrite> alongWith);

 private:
  void click();
  void showScore();
  void openLink(const std::string& address);
};
