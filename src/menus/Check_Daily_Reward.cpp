/*
 * Decides on awake whether a daily reward is due, by comparing the device's day of the year with
 * the saved day of the last claim, and pays it from ClaimReward. The due flag, today's day and the
 * claimed count are per-run values, so checkreward has to run before a claim for the right day to
 * be saved. The store keeps the day and the count between runs. Each enable rereads the count and
 * redraws the marks, but does not look at the calendar again.
 */
#include "menus/Check_Daily_Reward.h"

#include <limits>

#include "menus/MainScript_ZR.h"
#include "platform/core/class_info.h"
#include "platform/core/device.h"
#include "platform/core/world.h"
#include "state/saved_keys.h"

int Check_Daily_Reward::coinsFor(int claimed) {
  if (claimed < 0 || claimed >= static_cast<int>(kRewardCoins.size())) return 0;
  return kRewardCoins[static_cast<size_t>(claimed)];
}

// With 3 claimed and one due, the card is 3, the fourth; once that is claimed the count is 4 and
// the card is 4 - 1 = 3 again, so the mark stays put. With 7 claimed and one due, 7 is past the
// table and gives -1.
int Check_Daily_Reward::todayCard(int claimed, bool available) {
  int card = available ? claimed : claimed - 1;
  return card >= 0 && card < static_cast<int>(kRewardCoins.size()) ? card : -1;
}

void Check_Daily_Reward::markToday() {
  DayWiseData.showToday(todayCard(world().store().getInt(keys::kDayNo), DailyRewardAvailable));
}

void Check_Daily_Reward::awake() { checkreward(); }

void Check_Daily_Reward::onEnable() {
  if (auto* back = BackButton.get()) back->setActive(true);
  readClaimed();
}

void Check_Daily_Reward::start() {
  engine::KeyValueStore& store = world().store();
  if (!store.hasKey(keys::kDayNo)) store.setInt(keys::kDayNo, 0);
  readClaimed();
}

void Check_Daily_Reward::onDisable() {
  if (auto* back = BackButton.get()) back->setActive(false);
}

void Check_Daily_Reward::readClaimed() {
  RewardDayNo = world().store().getInt(keys::kDayNo);
  DayWiseData.showReceived(RewardDayNo);
  markToday();
}

void Check_Daily_Reward::checkreward() {
  auto* device = world().system<engine::Device>();
  if (!device) return;  // no calendar to go by
  CurrentDayNo = device->today().dayOfYear();
  engine::KeyValueStore& store = world().store();
  if (store.hasKey(keys::kMyDailyReward)) {
    OldDayNo = store.getInt(keys::kMyDailyReward);
    // Any difference counts, not only a later day, so the step from 365 to 1 at the new year makes
    // a reward due.
    DailyRewardAvailable = OldDayNo != CurrentDayNo;
  } else {
    // A first-time player finds yesterday's claim recorded, so today's reward is due.
    OldDayNo = CurrentDayNo - 1;
    // On 1 January this stores 0, which no real day of the year equals.
    store.setInt(keys::kMyDailyReward, OldDayNo);
    DailyRewardAvailable = true;
  }
  markToday();
}

void Check_Daily_Reward::ClaimReward() {
  if (!DailyRewardAvailable) {
    if (auto* text = messaege.get()) text->gameObject().setActive(true);
    invoke("messeageFunction", kMessageSeconds);
    return;
  }
  // Cleared before anything is paid, so a second press takes the branch above; RewardDayNo keeps
  // the old count until the next readClaimed.
  DailyRewardAvailable = false;
  DayWiseData.showMark(RewardDayNo);
  // An edited save may hold the largest count already; it stays there rather than wrap.
  const engine::IntWrite claim[] = {
      {keys::kMyDailyReward, CurrentDayNo},
      {keys::kDayNo, RewardDayNo < std::numeric_limits<int>::max() ? RewardDayNo + 1 : RewardDayNo}};
  // The claim and its coins are saved in one commit: a crash between them would spend the day's
  // reward without paying it.
  int coins = coinsFor(RewardDayNo);
  // From the eighth claim on coinsFor gives 0, so the other branch saves the day and raises the
  // count without paying.
  if (coins > 0 && MainScript_ZR::instance) MainScript_ZR::instance->dailyRewardAddCoins(coins, claim);
  else world().store().setInts(claim);
  markToday();
}

void Check_Daily_Reward::clossButton() {}

void Check_Daily_Reward::messeageFunction() {
  if (auto* text = messaege.get()) text->gameObject().setActive(false);
}

namespace {
const engine::Registration<Check_Daily_Reward> kRegistration([] {
  using C = Check_Daily_Reward;
  engine::ClassInfo info = engine::ClassBuilder<C>("Check_Daily_Reward")
                               .staticField("CurrentDayNo", &C::CurrentDayNo)
                               .staticField("RewardDayNo", &C::RewardDayNo)
                               .staticField("DailyRewardAvailable", &C::DailyRewardAvailable)
                               .field("messaege", &C::messaege)
                               .field("BackButton", &C::BackButton)
                               .field("OldDayNo", &C::OldDayNo)
                               .op("checkreward", &C::checkreward)
                               .op("ClaimReward", &C::ClaimReward)
                               .op("clossButton", &C::clossButton)
                               .op("messeageFunction", &C::messeageFunction)
                               .build();
  // The marks live in the record; the table shows them (and keeps them pointing into copies).
  using Marks = engine::detail::FieldTraits<std::vector<engine::Ref<engine::GameObject>>>;
  // A pointer to member cannot reach into the nested DayWiseData, so this entry is built by hand;
  // its setter refuses every write.
  engine::FieldInfo marks;
  marks.name = "DayWiseData.receivedIcon";
  marks.kind = Marks::kind;
  marks.get = [](engine::Component& c) { return Marks::get(static_cast<C&>(c).DayWiseData.receivedIcon); };
  marks.set = [](engine::Component&, const engine::Value&) { return false; };
  marks.remap = [](engine::Component& c, const engine::RefRemap& map) {
    Marks::remap(static_cast<C&>(c).DayWiseData.receivedIcon, map);
  };
  info.fields.push_back(std::move(marks));
  return info;
});
}  // namespace
