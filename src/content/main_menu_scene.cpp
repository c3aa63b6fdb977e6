#include <cctype>
#include <string>

#include "content/links.h"
#include "content/main_menu_parts.h"
#include "content/scenes.h"
#include "content/sounds.h"
#include "content/ui.h"
#include "ads/ConsentSetting.h"
#include "ads/adsManager.h"
#include "menus/ButtonTweening.h"
#include "menus/Check_Daily_Reward.h"
#include "menus/ControlsList.h"
#include "menus/MainScript_ZR.h"
#include "menus/SettingPanel.h"
#include "menus/inapppanel.h"
#include "menus/tweenButtons.h"
#include "platform/services/ad_mediation.h"
#include "platform/audio/audio.h"
#include "platform/core/device.h"
#include "platform/canvas/input_bindings.h"
#include "state/Load_Scene.h"

// The main menu: title, coins, play, settings, the daily reward, the links, the exit
// confirmation and the privacy notice. Later children of the canvas draw on top, so the panels
// come after the menu and the privacy notice comes last.
namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr Color kTitle{1.0f, 0.84f, 0.2f, 1};
constexpr Color kBox{0.12f, 0.18f, 0.34f, 0.97f};
constexpr Color kCard{0.2f, 0.3f, 0.52f, 1};
constexpr Color kCloseRed{0.85f, 0.25f, 0.2f, 1};
constexpr Color kHint{0.85f, 0.9f, 1.0f, 1};

// Centres the object on `anchor` of its parent, of `size`, resting at local (x, 0) and standing
// above that when the scene opens: its tweenButtons drops it into place each time it shows.
void dropIn(GameObject& o, Vec2 anchor, Vec2 size, float x = 0) {
  // Both anchors sit on one point, so sizeDelta is the object's full size and does not stretch
  // with the parent.
  engine::RectTransform& rt = rectOf(o);
  rt.anchorMin = rt.anchorMax = anchor;
  rt.pivot = {0.5f, 0.5f};
  rt.sizeDelta = size;
  // Only the height is the starting one; x is already the resting value, so the drop is purely
  // vertical.
  o.transform().setLocalPosition({x, tweenButtons::kStartY, 0});
  o.addComponent<tweenButtons>();
}

// Pins the object to a corner of its parent (anchor and pivot there), `y` from it, starting
// off-screen at `fromX` and sliding to `restX` each time it shows.
void slideIn(GameObject& o, Vec2 corner, Vec2 size, float fromX, float restX, float y) {
  // fromX has to clear the object's own width, as the pivot is on the corner. The settings button,
  // 260 wide from the left edge, starts at -300 and so covers -300 to -40; the exit button, 180
  // wide from the right edge, starts at 240 and covers 60 to 240 beyond it.
  place(o, corner, {fromX, y}, size);
  o.addComponent<ButtonTweening>().value = restX;
}

// Finds the label by its child name, "Text"; a button without such a child, or whose child has no
// Text component, is left as it is.
void setLabelSize(engine::Button& button, float size) {
  if (GameObject* label = button.gameObject().find("Text"))
    if (auto* text = label->getComponent<engine::Text>()) text->fontSize = size;
}

// A round close control with a cross, at the top right of its box.
engine::Button& closeButton(GameObject& box, std::string name) {
  engine::Button& b = makeButton(box, std::move(name), "");
  b.cancel = true;  // Escape closes the box
  place(b, kTopRight, {-16, -16}, {72, 72});
  auto* img = b.getComponent<engine::Image>();
  img->sprite = kSpriteCircle;
  img->color = kCloseRed;
  engine::Image& cross = makeImage(b.gameObject(), "Icon", kSpriteCross, Color::white());
  cross.raycastTarget = false;
  place(cross, kCenter, {0, 0}, {36, 36});
  return b;
}

// A click of the menu's own source, for controls that only show or hide a panel.
auto clickOf(MainScript_ZR& menu) {
  // Holds the menu by Ref and looks it up at each press, so the listener does nothing if the menu
  // is gone. The audio source is found then as well, on the menu's own object, which lies outside
  // the panels being hidden.
  return [menu = engine::Ref<MainScript_ZR>(&menu)] {
    if (MainScript_ZR* m = menu.get())
      if (auto* source = m->getComponent<engine::AudioSource>()) source->playOneShot(m->buttonSound);
  };
}

// Adds to whatever the button is already bound to, so a bound button both runs its operation and
// switches the panel. The target is held by Ref, as the listener can outlast this call; show is
// fixed here, so one button either opens or closes, and never toggles.
void showOnClick(engine::Button& button, GameObject& target, bool show, MainScript_ZR& menu) {
  button.addListener([click = clickOf(menu), target = engine::Ref<GameObject>(&target), show] {
    click();
    if (GameObject* o = target.get()) o->setActive(show);
  });
}

// The controls of the menu that open its panels, wired once the panels exist.
struct PanelButtons {
  // buildMainPanel sets both pointers before returning; the null defaults are never what
  // buildMainMenu dereferences.
  engine::Button* settings = nullptr;
  engine::Button* reward = nullptr;
};

PanelButtons buildMainPanel(GameObject& canvas, MainScript_ZR& menu, Load_Scene& loader, int nextScene) {
  GameObject& panel = makeGroup(canvas, "MainPanel");
  makeLabel(panel, "Tagline", "STOMP. SMASH. MUNCH.", 30, kTop, {0, -170}, {800, 44}, kHint);

  engine::Button& play = makeButton(panel, "PlayButton", "PLAY", menu, "Play");
  play.bind(loader, "load_screen", nextScene);
  setLabelSize(play, 60);
  dropIn(play.gameObject(), {0.5f, 0.47f}, {400, 124});

  engine::Button& settings = makeButton(panel, "SettingsButton", "SETTINGS");
  setLabelSize(settings, 28);
  slideIn(settings.gameObject(), kTopLeft, {260, 72}, -300, 24, -24);

  engine::Button& reward = makeButton(panel, "DailyRewardButton", "DAILY REWARD");
  setLabelSize(reward, 28);
  slideIn(reward.gameObject(), kTopLeft, {260, 72}, -300, 24, -112);

  // The three links along the bottom left; each does nothing without a network.
  struct Link {
    const char* name;
    const char* text;
    const char* operation;
  };
  constexpr Link kLinks[] = {{"PrivacyButton", "PRIVACY POLICY", "privacyPolicy"},
                             {"MoreGamesButton", "MORE GAMES", "MoreGames"},
                             {"RateUsButton", "RATE US", "FeedBack"}};
  for (int i = 0; i < 3; ++i) {
    engine::Button& link = makeButton(panel, kLinks[i].name, kLinks[i].text, menu, kLinks[i].operation);
    setLabelSize(link, 24);
    slideIn(link.gameObject(), kBottomLeft, {240, 60}, -300, 24.0f + i * 256.0f, 24);
  }

  // The promoted game's store page, beside the exit; made first, so that the exit stays on top
  // while both slide in. Without a network it opens nothing, like the links.
  auto& promoted = panel.addComponent<adsManager>();
  engine::Button& promo = makeButton(panel, "PromoButton", "OUR NEW GAME", promoted, "gameURL", promotedGameLink());
  setLabelSize(promo, 24);
  slideIn(promo.gameObject(), kBottomRight, {260, 60}, 300, -228, 24);

  engine::Button& exit = makeButton(panel, "ExitButton", "EXIT", menu, "Exit");
  exit.cancel = true;  // Escape on the menu asks whether to quit, as the phone's back does
  setLabelSize(exit, 30);
  slideIn(exit.gameObject(), kBottomRight, {180, 68}, 240, -24, 24);
  return {&settings, &reward};
}

GameObject& buildDailyRewardPanel(GameObject& canvas, MainScript_ZR& menu) {
  GameObject& panel = makePanel(canvas, "DailyRewardPanel");
  auto& reward = panel.addComponent<Check_Daily_Reward>();
  GameObject& box = makeImage(panel, "Box", kSpriteRoundedRect, kBox).gameObject();
  dropIn(box, kCenter, {1060, 500});
  bold(makeLabel(box, "Title", "DAILY REWARD", 52, kTop, {0, -28}, {700, 64}, kTitle));
  makeLabel(box, "Hint", "Come back every day to collect more coins!", 26, kTop, {0, -96}, {900, 36}, kHint);

  GameObject& days = makeGroup(box, "Days");
  for (int i = 0; i < static_cast<int>(Check_Daily_Reward::kRewardCoins.size()); ++i) {
    GameObject& card = makeImage(days, "Day" + std::to_string(i + 1), kSpriteRoundedRect, kCard).gameObject();
    place(card, kCenter, {(i - 3) * 142.0f, 20}, {128, 176});
    bold(makeLabel(card, "Label", "DAY " + std::to_string(i + 1), 24, kTop, {0, -10}, {120, 32}));
    engine::Image& coin = makeImage(card, "Coin", kSpriteCoin, kCoinGold);
    coin.raycastTarget = false;
    place(coin, kCenter, {0, 4}, {60, 60});
    bold(makeLabel(card, "Amount", std::to_string(Check_Daily_Reward::kRewardCoins[static_cast<size_t>(i)]), 28,
                   kBottom, {0, 12}, {120, 36}, kTitle));
    // Collected: the card is greyed under a tick.
    engine::Image& received = makeImage(card, "Received", kSpriteRoundedRect, {0.3f, 0.32f, 0.36f, 0.9f});
    received.raycastTarget = false;
    engine::Image& tick = makeImage(received.gameObject(), "Tick", kSpriteCheck, Color::white());
    tick.raycastTarget = false;
    place(tick, kCenter, {0, 0}, {72, 72});
    received.gameObject().setActive(false);
    reward.DayWiseData.receivedIcon.push_back(&received.gameObject());
    // Today's reward: a gold frame and a "TODAY" tag over the day's name.
    GameObject& today = makeGroup(card, "Today");
    stretch(today, -6);
    // The frame's four edges, each 6 pixels wide: {anchorMin, anchorMax, size}.
    const Vec2 kEdges[4][3] = {{{0, 1}, {1, 1}, {0, 6}}, {{0, 0}, {1, 0}, {0, 6}}, {{0, 0}, {0, 1}, {6, 0}},
                               {{1, 0}, {1, 1}, {6, 0}}};
    for (const auto& [lo, hi, size] : kEdges) {
      engine::Image& edge = makeImage(today, "Edge", kTitle);
      edge.raycastTarget = false;
      engine::RectTransform& rt = rectOf(edge.gameObject());
      rt.anchorMin = lo;
      rt.anchorMax = hi;
      rt.pivot = {lo.x == hi.x ? lo.x : 0.5f, lo.y == hi.y ? lo.y : 0.5f};
      rt.sizeDelta = size;
    }
    engine::Image& tag = makeImage(today, "Tag", kSpritePill, kTitle);
    tag.raycastTarget = false;
    place(tag, kTop, {0, -14}, {116, 34});
    bold(makeLabel(tag.gameObject(), "Text", "TODAY", 22, kCenter, {0, 0}, {110, 30}, {0.12f, 0.08f, 0.04f, 1}));
    today.setActive(false);
    reward.DayWiseData.todayIcon.push_back(&today);
  }

  engine::Text& message = makeLabel(box, "Message", "Already collected today. Come back tomorrow!", 26, kBottom,
                                    {0, 132}, {900, 36}, kTitle);
  message.gameObject().setActive(false);
  reward.messaege = &message;

  engine::Button& claim = makeButton(box, "ClaimButton", "CLAIM", reward, "ClaimReward");
  setLabelSize(claim, 40);
  place(claim, kBottom, {0, 30}, {320, 92});

  engine::Button& back = closeButton(box, "BackButton");
  back.bind(reward, "clossButton");
  showOnClick(back, panel, false, menu);
  reward.BackButton = &back.gameObject();

  panel.setActive(false);
  return panel;
}

// What every key and gamepad control does, one row an action. Each row's key and gamepad
// buttons wait for the next key or control to rebind that action; the list saves as it changes.
GameObject& buildControlsPanel(GameObject& parent, MainScript_ZR& menu) {
  // The parent is the settings panel rather than the canvas, so this panel can only be seen while
  // settings is open.
  GameObject& panel = makePanel(parent, "ControlsPanel");
  auto& list = panel.addComponent<ControlsList>();
  GameObject& box = makeImage(panel, "Box", kSpriteRoundedRect, kBox).gameObject();
  place(box, kCenter, {0, -20}, {960, 660});
  bold(makeLabel(box, "Title", "CONTROLS", 44, kTop, {0, -18}, {600, 56}, kTitle));
  showOnClick(closeButton(box, "CloseButton"), panel, false, menu);
  list.hint = &makeLabel(box, "Hint", "", 22, kTop, {0, -74}, {900, 30});
  bold(makeLabel(box, "KeysHeading", "KEYBOARD", 24, kTop, {40, -110}, {300, 34}, kTitle));
  bold(makeLabel(box, "PadHeading", "GAMEPAD", 24, kTop, {320, -110}, {260, 34}, kTitle));
  // Offsets count down from the top of the box. Rows are 36 apart and 32 high, so twelve end at
  // 146 + 11 * 36 + 32 = 574, above the reset button, whose top is at 586. A thirteenth would run
  // into it.
  float y = -146;
  const auto& bindings = engine::inputBindings();
  // The row number ties everything together: it is the index of the binding, the ending of the
  // object names, as in "Keys0" and "Pad0", and the argument given to Choose.
  for (size_t row = 0; row < bindings.size(); ++row) {
    std::string n = std::to_string(row);
    engine::Text& action = makeLabel(box, "Action" + n, bindings[row].label, 22, kTop, {-300, y}, {280, 32});
    action.alignment = engine::TextAlign::Left;
    for (const char* column : {"Keys", "Pad"}) {
      bool keys = column[0] == 'K';
      // The list writes the labels as it opens; "-" stands until then.
      engine::Button& choose = makeButton(box, column + n, "-", list, "Choose", static_cast<int>(row));
      setLabelSize(choose, 20);
      // Offsets are to the centre of each column, so keys span -110 to 190 and gamepad 190 to 450:
      // they meet without overlapping.
      place(choose, kTop, {keys ? 40.0f : 320.0f, y}, {keys ? 300.0f : 260.0f, 32});
      auto* text = choose.gameObject().getComponentInChildren<engine::Text>();
      (keys ? list.keyLabels : list.padLabels).emplace_back(text);
    }
    y -= 36;
  }
  engine::Button& reset = makeButton(box, "ResetButton", "RESET TO DEFAULTS", list, "ResetToDefaults");
  setLabelSize(reset, 24);
  place(reset, kBottom, {0, 18}, {380, 56});
  panel.setActive(false);
  return panel;
}

GameObject& buildSettingsPanel(GameObject& canvas, engine::World& world, MainScript_ZR& menu) {
  GameObject& panel = makePanel(canvas, "SettingsPanel");
  auto& settings = panel.addComponent<SettingPanel>();
  GameObject& box = makeImage(panel, "Box", kSpriteRoundedRect, kBox).gameObject();
  dropIn(box, kCenter, {780, 500});
  bold(makeLabel(box, "Title", "SETTINGS", 52, kTop, {0, -28}, {600, 64}, kTitle));
  showOnClick(closeButton(box, "CloseButton"), panel, false, menu);

  // Sound: the lit control shows the current state; pressing it switches.
  engine::Image& speaker = makeImage(box, "SoundIcon", kSpriteSoundOn, Color::white());
  speaker.raycastTarget = false;
  place(speaker, kCenter, {-300, 80}, {56, 56});
  bold(makeLabel(box, "SoundLabel", "SOUND", 34, kCenter, {-180, 80}, {180, 50}));
  // Both sound buttons run the same Soundfun without an argument; which of them is interactable
  // carries the state.
  engine::Button& on = makeButton(box, "SoundOn", "ON", settings, "Soundfun");
  place(on, kCenter, {40, 80}, {180, 76});
  engine::Button& off = makeButton(box, "SoundOff", "OFF", settings, "Soundfun");
  place(off, kCenter, {240, 80}, {180, 76});
  off.interactable = false;  // sound is on until switched off
  settings.soundON = &on.gameObject();
  settings.soundOFF = &off.gameObject();

  // Quality: the marker stands behind the level in use.
  bold(makeLabel(box, "QualityLabel", "QUALITY", 34, kCenter, {0, -10}, {300, 50}));
  // The device may be absent. The panel is still built then, with the last level marked and plain
  // names such as "Level 0".
  auto* device = world.system<engine::Device>();
  // Made before the level buttons so that it lies behind them. At 214 by 94 against their 200 by
  // 80, it shows as a rim of 7 units all round.
  engine::Image& marker = makeImage(box, "Selected", kSpriteRoundedRect, Color::white());
  marker.raycastTarget = false;
  constexpr float kQualityX[engine::Device::kQualityLevels] = {-230, 0, 230};
  int current = device ? device->qualityLevel() : engine::Device::kQualityLevels - 1;
  place(marker, kCenter, {kQualityX[current], -90}, {214, 94});
  for (int level = 0; level < engine::Device::kQualityLevels; ++level) {
    std::string name = device ? device->qualityLevels()[static_cast<size_t>(level)].name : "Level " + std::to_string(level);
    std::string text = name;
    // toupper is undefined for negative values other than EOF, and a plain char may be negative,
    // hence the cast to unsigned char first.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    engine::Button& b = makeButton(box, "Quality" + name, text, settings, "QualityFun", level);
    setLabelSize(b, 30);
    place(b, kCenter, {kQualityX[level], -90}, {200, 80});
    // Each listener carries its own x by value, as the table is local to this function. Only x
    // changes, so the marker keeps its height; pressing the third level moves it to 230.
    b.addListener([marker = engine::Ref<GameObject>(&marker.gameObject()), x = kQualityX[level]] {
      if (GameObject* m = marker.get()) {
        engine::Vec3 p = m->transform().localPosition();
        p.x = x;
        m->transform().setLocalPosition(p);
      }
    });
  }

  // The keyboard and gamepad controls, on a panel of their own.
  engine::Button& controls = makeButton(box, "ControlsButton", "CONTROLS");
  setLabelSize(controls, 30);
  place(controls, kBottom, {-170, 26}, {300, 70});

  // The advertising-consent answer, which is also the analytics switch.
  auto& consent = box.addComponent<ConsentSetting>();
  engine::Button& share = makeButton(box, "ConsentButton", "SHARE DATA: NO", consent, "Toggle");
  setLabelSize(share, 26);
  place(share, kBottom, {170, 26}, {320, 70});
  // Relies on makeButton naming the label's object "Text", as setLabelSize does.
  consent.label = share.gameObject().find("Text")->getComponent<engine::Text>();
  // Built after the settings box so that it draws over it, and before the listener that needs it
  // as a target.
  GameObject& controlsPanel = buildControlsPanel(panel, menu);
  showOnClick(controls, controlsPanel, true, menu);

  panel.setActive(false);
  return panel;
}

// The menu gets the coin text through scoretext; "0" is only what stands there at first. Right
// alignment keeps the last digit in place as the number grows to the left.
void buildCoinBar(GameObject& canvas, MainScript_ZR& menu) {
  GameObject& bar = makeImage(canvas, "CoinBar", kSpritePill, {0, 0, 0, 0.45f}).gameObject();
  place(bar, kTopRight, {-24, -24}, {260, 72});
  engine::Image& coin = makeImage(bar, "Coin", kSpriteCoin, kCoinGold);
  coin.raycastTarget = false;
  place(coin, kLeft, {10, 0}, {56, 56});
  engine::Text& coins = bold(makeLabel(bar, "Coins", "0", 38, kRight, {-24, 0}, {170, 60}, kTitle));
  coins.alignment = engine::TextAlign::Right;
  menu.scoretext = &coins;
}

GameObject& buildExitDialog(GameObject& canvas, MainScript_ZR& menu) {
  GameObject& dialog = makePanel(canvas, "ExitDialog");
  dialog.addComponent<engine::AdPanelTrigger>().panel = "Exit";
  GameObject& box = makeImage(dialog, "Box", kSpriteRoundedRect, kBox).gameObject();
  dropIn(box, kCenter, {620, 330});
  bold(makeLabel(box, "Question", "QUIT THE GAME?", 46, kTop, {0, -40}, {560, 60}, kTitle));
  makeLabel(box, "Hint", "Your coins and animals are saved.", 26, kTop, {0, -112}, {560, 36}, kHint);
  place(makeButton(box, "YesButton", "YES", menu, "ButtonYes"), kBottom, {-140, 36}, {220, 84});
  engine::Button& no = makeButton(box, "NoButton", "NO", menu, "ButtonNo");
  no.cancel = true;  // Escape keeps playing
  place(no, kBottom, {140, 36}, {220, 84});
  dialog.setActive(false);
  return dialog;
}

GameObject& buildLoadingPanel(GameObject& canvas, Load_Scene& loader) {
  // Alpha is 1, so the menu behind is fully covered while a scene loads.
  GameObject& overlay = makePanel(canvas, "Loading", {0.08f, 0.1f, 0.16f, 1});
  bold(makeLabel(overlay, "Text", "LOADING...", 52, kCenter, {0, 60}, {600, 70}, kTitle));
  engine::Image& back = makeImage(overlay, "BarBack", kSpritePill, {0.25f, 0.25f, 0.3f, 1});
  back.raycastTarget = false;
  place(back, kCenter, {0, -30}, {660, 34});
  engine::Image& fill = makeBar(back.gameObject(), "Bar", kTitle);
  fill.sprite = kSpritePill;
  // The loader gets both the overlay and the bar's fill; buildMainMenu gives the same overlay to
  // the menu as loadingPanel, so two components share it.
  loader.load = &overlay;
  loader.filling = &fill;
  overlay.setActive(false);
  return overlay;
}

// Unlike the other panels, the notice is left active, so inapppanel is live from the opening of
// the scene. It receives the notice, the main panel and the close button, and Accept runs its
// WaitforLoad.
void buildPrivacyNotice(GameObject& canvas, MainScript_ZR& menu, GameObject& menuPanel) {
  GameObject& notice = makePanel(canvas, "PrivacyPanel", {0, 0, 0, 0.75f});
  auto& privacy = notice.addComponent<inapppanel>();
  GameObject& box = makeImage(notice, "Box", kSpriteRoundedRect, kBox).gameObject();
  place(box, kCenter, {0, 0}, {880, 480});
  bold(makeLabel(box, "Title", "PRIVACY POLICY", 48, kTop, {0, -30}, {700, 60}, kTitle));
  makeLabel(box, "Body",
        "Your progress stays on this device. Read our privacy policy to learn what we collect and why, "
        "then accept it to play.",
        28, kCenter, {0, 40}, {760, 150}, kHint);
  // Runs the same menu operation as the link at the bottom left of the main panel.
  place(makeButton(box, "ReadButton", "READ POLICY", menu, "privacyPolicy"), kBottom, {-180, 40}, {300, 84});
  place(makeButton(box, "AcceptButton", "ACCEPT", privacy, "WaitforLoad"), kBottom, {180, 40}, {300, 84});
  // Closing without accepting lasts for this visit only; it shows after a while.
  engine::Button& close = closeButton(box, "CloseButton");
  showOnClick(close, notice, false, menu);
  close.gameObject().setActive(false);
  privacy.Menu = &menuPanel;
  privacy.Privacy = &notice;
  privacy.Exitbutton = &close.gameObject();
}

}  // namespace

void buildMainMenu(engine::World& world) {
  GameObject& menuObject = world.createObject("MainMenu");
  menuObject.addComponent<engine::AudioSource>();
  auto& menu = menuObject.addComponent<MainScript_ZR>();
  menu.buttonSound = sound("buttonClick");
  auto& music = world.createObject("Music").addComponent<engine::AudioSource>();
  music.clip = sound("bgMusic");
  music.loop = true;
  music.volume = 0.2f;
  music.playOnAwake = true;
  auto& loader = world.createObject("SceneLoader").addComponent<Load_Scene>();

  GameObject& canvas = makeMenuCanvas(world);
  buildMenuBackdrop(canvas);
  bold(makeLabel(canvas, "Title", "STOMPTOWN", 110, kTop, {0, -40}, {1000, 130}, kTitle));
  PanelButtons opens = buildMainPanel(canvas, menu, loader, world.activeSceneIndex() + 1);
  GameObject& rewardPanel = buildDailyRewardPanel(canvas, menu);
  GameObject& settingsPanel = buildSettingsPanel(canvas, world, menu);
  showOnClick(*opens.settings, settingsPanel, true, menu);
  showOnClick(*opens.reward, rewardPanel, true, menu);
  buildCoinBar(canvas, menu);
  GameObject& exitDialog = buildExitDialog(canvas, menu);
  GameObject& loading = buildLoadingPanel(canvas, loader);
  buildPrivacyNotice(canvas, menu, *canvas.find("MainPanel"));

  menu.loadingPanel = &loading;
  menu.dailyRewardPanel = &rewardPanel;
  menu.dialogexit = &exitDialog;

  // Why the game came back here, when a city could not be played.
  if (std::string notice = takeMenuNotice(); !notice.empty()) {
    engine::Text& line = makeLabel(canvas, "Notice", notice, 22, kBottom, {0, 12}, {1240, 60}, {1, 0.55f, 0.4f, 1});
    line.wrap = true;
  }
}

}  // namespace content
