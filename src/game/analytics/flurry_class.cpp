/*
 * Turns game state and caller-supplied values into named key/value lists and passes each list to
 * one sink. Funnel steps go from ReportFtueStep through SendEvent, which adds the four common
 * slots, to the slot form of SendGenericEvent, which leaves out unset slots. Numbered records take
 * a separate path: SendFlurryData fills seven fixed fields from the product detail members, the
 * global state and the wave director's values, then records them directly. The detail members are
 * shared between calls, so values that a record does not refresh itself must be set before it is
 * sent.
 */
#include "game/analytics/flurry_class.h"

#include <cmath>

namespace ir::game {
namespace {

// Seconds as a whole number: the fraction is dropped.
std::string Whole(float seconds) {
  // Converting NaN or infinity to an integer is undefined, so both become "0" before the cast. The
  // cast truncates toward zero: 83.7 gives "83".
  if (!std::isfinite(seconds)) return "0";
  return std::to_string(static_cast<int64_t>(seconds));
}

void Put(AnalyticsParams& params, const std::string& key, const std::string& value) {
  // Slot keys are changeable fields, so two slots can end up with the same key. An overwritten
  // value stays at the position where the key first appeared. The linear search is enough for at
  // most ten slots.
  for (auto& [k, v] : params) {
    if (k == key) {  // one value per key: a later slot wins
      v = value;
      return;
    }
  }
  params.emplace_back(key, value);
}

}  // namespace

// The cases must stay in step with the FlurryRecord numbers and with the switch in SendFlurryData,
// because the name and the fields of a record are chosen separately. A number added to only one of
// them goes out with a fallback name or with empty fields.
std::string FlurryClass::RecordEventName(int enventIndex) {
  switch (enventIndex) {
    case FlurryRecord::DIRECT_BUY_REMOVE_ADS_START:
      return std::string(ToString(EventName::DIRECT_BUY_REMOVE_ADS_START));
    case FlurryRecord::DIRECT_BUY_REMOVE_ADS_COMPLETE:
      return std::string(ToString(EventName::DIRECT_BUY_REMOVE_ADS_COMPLETE));
    case FlurryRecord::GAMEPLAY_STEPTHREE_CLEARED: return std::string(ToString(EventName::GAMEPLAY_STEPTHREE_CLEARED));
    case FlurryRecord::GAMEPLAY_STEPTWO_CLEARED: return std::string(ToString(EventName::GAMEPLAY_STEPTWO_CLEARED));
    case FlurryRecord::GAMEPLAY_STEPONE_CLEARED: return std::string(ToString(EventName::GAMEPLAY_STEPONE_CLEARED));
    case FlurryRecord::GAMELOAD_START_SESSION: return std::string(ToString(EventName::GAMELOAD_START_SESSION));
    case FlurryRecord::GAMEPLAY_GAMEPLAY_OVER: return std::string(ToString(EventName::GAMEPLAY_GAMEPLAY_OVER));
    case FlurryRecord::INTENTSHARE_SHARED_RESULT_SCREEN:
      return std::string(ToString(EventName::INTENTSHARE_SHARED_RESULT_SCREEN));
    case FlurryRecord::GAMEPLAY_REVIVE: return std::string(ToString(EventName::GAMEPLAY_REVIVE));
    case FlurryRecord::GAMEPLAY_PROGRESS_MAP_UNLOCK:
      return std::string(ToString(EventName::GAMEPLAY_PROGRESS_MAP_UNLOCK));
    case FlurryRecord::GAMEPLAY_PROGRESS_DRAGON_KILLED:
      return std::string(ToString(EventName::GAMEPLAY_PROGRESS_DRAGON_KILLED));
    case FlurryRecord::GAMEPLAY_STEPFIVE_CLEARED: return std::string(ToString(EventName::GAMEPLAY_STEPFIVE_CLEARED));
    case FlurryRecord::GAMEPLAY_STEPFOUR_CLEARED: return std::string(ToString(EventName::GAMEPLAY_STEPFOUR_CLEARED));
    case FlurryRecord::GAMEPLAY_STEPSIX_CLEARED: return std::string(ToString(EventName::GAMEPLAY_STEPSIX_CLEARED));
    case FlurryRecord::DIRECT_BUY_LEVEL_2_START: return std::string(ToString(EventName::DIRECT_BUY_LEVEL_2_START));
    case FlurryRecord::DIRECT_BUY_Level_2_COMPLETE:
      return std::string(ToString(EventName::DIRECT_BUY_Level_2_COMPLETE));
    case FlurryRecord::DIRECT_BUY_LEVEL_3_START: return std::string(ToString(EventName::DIRECT_BUY_LEVEL_3_START));
    case FlurryRecord::DIRECT_BUY_Level_3_COMPLETE:
      return std::string(ToString(EventName::DIRECT_BUY_Level_3_COMPLETE));
    case FlurryRecord::MISSION_COMPLETE: return std::string(ToString(EventName::MISSION_COMPLETE));
    case FlurryRecord::RANK_UNLOCKED: return std::string(ToString(EventName::RANK_UNLOCKED));
    case FlurryRecord::GAME_LAUNCH: return std::string(ToString(EventName::GAME_LAUNCH));
    case FlurryRecord::GAME_EXIT_SESSION_DURATION: return std::string(ToString(EventName::GAME_EXIT_SESSION_DURATION));
    // Of the numbers 1 to 27, this covers 3, 7, 9, 13 and 16. SendFlurryData stops 3 and 7
    // earlier, while 9 would be recorded as "flurry_record_9" with seven empty values.
    default: return "flurry_record_" + std::to_string(enventIndex);  // sent by no caller
  }
}

void FlurryClass::SendGenericEvent(EventName name, const Slot& param1, const Slot& param2, const Slot& param3,
                                   const Slot& param4, const Slot& param5, const Slot& param6, const Slot& param7,
                                   const Slot& param8, const Slot& param9, const Slot& param10) {
  AnalyticsParams params;
  // Keys are read at this moment, not when the slot values were produced, so a caller that changes
  // a parameterPassed must do it before this call. Slots 3 and 4 have constant keys and cannot be
  // renamed. An unset slot adds no key at all, unlike the record form below, which sends empty
  // text.
  if (param1) Put(params, params_.param1.parameterPassed, *param1);
  if (param2) Put(params, params_.param2.parameterPassed, *param2);
  if (param3) Put(params, Param3::kKey, *param3);
  if (param4) Put(params, Param4::kKey, *param4);
  if (param5) Put(params, params_.param5.parameterPassed, *param5);
  if (param6) Put(params, params_.param6.parameterPassed, *param6);
  if (param7) Put(params, params_.param7.parameterPassed, *param7);
  if (param8) Put(params, params_.param8.parameterPassed, *param8);
  if (param9) Put(params, params_.param9.parameterPassed, *param9);
  if (param10) Put(params, params_.param10.parameterPassed, *param10);
  sink_.Record(ToString(name), params);
}

void FlurryClass::SendGenericEvent(EventName name, const std::string& product_detail_1,
                                   const std::string& product_detail_2, const std::string& product_detail_3,
                                   const std::string& product_detail_4, const std::string& product_detail_5,
                                   const std::string& currency_delta, const std::string& currency_balance) {
  // All seven keys are sent even when their values are empty, so each such event has the same
  // shape. The list is built directly, without Put, because these keys are fixed and distinct.
  sink_.Record(ToString(name), AnalyticsParams{{"product_detail_1", product_detail_1},
                                               {"product_detail_2", product_detail_2},
                                               {"product_detail_3", product_detail_3},
                                               {"product_detail_4", product_detail_4},
                                               {"product_detail_5", product_detail_5},
                                               {"currency_delta", currency_delta},
                                               {"currency_balance", currency_balance}});
}

void FlurryClass::SendEvent(EventName name, const Slot& param5, const Slot& param6, const Slot& param7,
                            const Slot& param8, const Slot& param9, const Slot& param10) {
  // Separate statements fix the order of the four getters, which the evaluation of function
  // arguments would not. They also finish before SendGenericEvent reads the keys of slots 1 and 2.
  Slot p1 = params_.param1.UDID();
  Slot p2 = params_.param2.SessionCount();
  Slot p3 = params_.param3.LifeTimeSessionTime();
  Slot p4 = params_.param4.CurrentSessionTime();
  SendGenericEvent(name, p1, p2, p3, p4, param5, param6, param7, param8, param9, param10);
}

std::optional<EventName> FlurryClass::FtueStepEvent(int step) {
  switch (step) {
    case 0: return EventName::Ftue_Funnel_Game_Load;
    case 1: return EventName::Ftue_Funnel_Mainscreen_Load;
    case 2: return EventName::Ftue_Funnel_GPlayLogin_Pitch_Start;
    case 3: return EventName::Ftue_Funnel_GPlayLogin_Pitch_Login;
    case 4: return EventName::Ftue_Funnel_GPlayLogin_Pitch_Cancel;
    case 5: return EventName::Ftue_Funnel_MainScreen_Load_After_GPlayLogin_Pitch;
    case 6: return EventName::Ftue_Funnel_Playbutton_Tapped;
    case 7: return EventName::Ftue_Funnel_Progressionscreen_Load;
    case 8: return EventName::Ftue_Funnel_Progressionscreen_Backbutton_Tapped;
    case 9: return EventName::Ftue_Funnel_Progressionscreen_Leaderboardsbutton_Tapped;
    case 10: return EventName::Ftue_Funnel_Progressionscreen_Achievementsbutton_Tapped;
    case 12: return EventName::Ftue_Funnel_Progressionscreen_Settingsbutton_Tapped;
    case 13: return EventName::Ftue_Funnel_Progressionscreen_Informationbutton_Tapped;
    case 14: return EventName::Ftue_Funnel_Progressionscreen_Location_Tapped;
    case 15: return EventName::Ftue_Funnel_Firstgame_Load;
    case 16: return EventName::Ftue_Funnel_Firstgame_Start;
    case 17: return EventName::Ftue_Funnel_Firstgame_Jump_Tapped;
    case 18: return EventName::Ftue_Funnel_Firstgame_Left_Tapped;
    case 19: return EventName::Ftue_Funnel_Firstgame_Right_Tapped;
    case 20: return EventName::Ftue_Funnel_Firstgame_Playerdeath;
    case 21: return EventName::Ftue_Funnel_Gameoverscreen_Leaderboardsbutton_Tapped;
    case 22: return EventName::Ftue_Funnel_Gameoverscreen_Achievementsbutton_Tapped;
    case 24: return EventName::Ftue_Funnel_Gameoverscreen_Settingsbutton_Tapped;
    case 25: return EventName::Ftue_Funnel_Gameoverscreen_Informationbutton_Tapped;
    case 26: return EventName::Ftue_Funnel_Gameoverscreen_Sharebutton_Tapped;
    // Steps 27 and 28 share one event but have separate flags in ReportFtueStep, so the retry
    // event can be recorded twice, once for each step.
    case 27:
    case 28: return EventName::Ftue_Funnel_Retry_Tapped;
    default: return std::nullopt;
  }
}

bool FlurryClass::ReportFtueStep(int step, const Slot& param5, const Slot& param6, const Slot& param7,
                                 const Slot& param8, const Slot& param9, const Slot& param10) {
  std::optional<EventName> event = FtueStepEvent(step);
  // This also serves as the range check: a negative step, 11, 23 or anything above 28 has no event
  // and leaves here. The index below is therefore within 0 to 28, and ftueEventCalled needs at
  // least 29 entries.
  if (!event) return false;
  auto index = static_cast<std::size_t>(step);
  if (global_.ftueEventCalled[index]) return false;
  SendEvent(*event, param5, param6, param7, param8, param9, param10);
  // The flag is set only after SendEvent returns, so a step whose sending throws can be tried
  // again. Saving comes last because it has to include the new flag; if the process ends before
  // that, this call has not stored the step as reported.
  global_.ftueEventCalled[index] = true;
  global_.SaveFlurryFirstTimeEvents();
  return true;
}

std::string FlurryClass::MapLocation() const {
  // A level outside the table gives an empty text instead of an out-of-range read. With five
  // locations, levels 0 to 4 have a name and level 5 yields "". The size is cast to signed so that
  // the comparison with levelId stays signed.
  if (global_.levelId < 0 || global_.levelId >= static_cast<int32_t>(aiHandler_.mapLocation.size())) return {};
  return aiHandler_.mapLocation[static_cast<std::size_t>(global_.levelId)];
}

// One case per record number: the table of what each record carries stays in one place.
// NOLINTNEXTLINE(readability-function-size)
void FlurryClass::SendFlurryData(int enventIndex) {
  if (enventIndex < 1 || enventIndex > 27) return;
  if (enventIndex == 3 || enventIndex == 7) return;  // nothing is assembled
  // Fields that a case leaves alone are sent as empty text. No case assigns balance, and only the
  // revive record sets delta.
  std::string d1, d2, d3, d4, d5, delta, balance;
  switch (enventIndex) {
    case FlurryRecord::DIRECT_BUY_REMOVE_ADS_START:
      d1 = productDetail1.REMOVE_ADS;
      d2 = productDetail2.START;
      break;
    case FlurryRecord::DIRECT_BUY_REMOVE_ADS_COMPLETE:
      d1 = productDetail1.REMOVE_ADS;
      d2 = productDetail2.COMPLETE;
      // Nothing in this function writes USD_SPENT, so the record carries whatever the member holds
      // now, which is its initial text unless outside code has replaced it.
      d3 = productDetail3.USD_SPENT;
      break;
    case FlurryRecord::GAMEPLAY_STEPONE_CLEARED:
    case FlurryRecord::GAMEPLAY_STEPFOUR_CLEARED:
    case FlurryRecord::GAMEPLAY_STEPSIX_CLEARED:
      // Steps one, four and six carry the tutorial time; steps two, three and five fall to the
      // default and send empty fields. The text is stored in the member first, so it remains
      // readable there after the call.
      productDetail1.TIME_TAKEN = Whole(aiHandler_.tutorialDuration);
      d1 = productDetail1.TIME_TAKEN;
      break;
    case FlurryRecord::GAMEPLAY_GAMEPLAY_OVER:
    case FlurryRecord::GAMEPLAY_REVIVE:
      productDetail1.PLAYER_SCORE = std::to_string(global_.currentScore);
      productDetail3.TIME_TAKEN = Whole(aiHandler_.GamePlayDuration);
      productDetail4.PLAYER_DEATH_TYPE = aiHandler_.DeathType;
      d1 = productDetail1.PLAYER_SCORE;
      d3 = productDetail3.TIME_TAKEN;
      d4 = productDetail4.PLAYER_DEATH_TYPE;
      // Both records share score, play time and death type; only the last fields differ. With a
      // score of 1500 and 83.7 seconds, each sends "1500" and "83", then game over adds the map
      // name, while a revive adds "with_ads" and a delta of "1", as those members are initialised.
      if (enventIndex == FlurryRecord::GAMEPLAY_GAMEPLAY_OVER) {
        productDetail5.MAP_LOCATION = MapLocation();
        d5 = productDetail5.MAP_LOCATION;
      } else {
        d5 = productDetail5.WITH_ADS;
        delta = currencyDelta.REVIVE_COUNT;
      }
      break;
    case FlurryRecord::INTENTSHARE_SHARED_RESULT_SCREEN:
      productDetail1.PLAYER_SCORE = std::to_string(global_.currentScore);
      d1 = productDetail1.PLAYER_SCORE;
      break;
    case FlurryRecord::GAMEPLAY_PROGRESS_MAP_UNLOCK:
      // These three values are taken over as they stand, so the wave director's fields must
      // already describe the new unlock when this record is sent.
      productDetail1.MAP_LOCATION_UNLOCKED = aiHandler_.mapLocationUnlocked;
      productDetail2.MAP_SCORE_REQUIRED = aiHandler_.scoreRequired;
      productDetail3.PLAYER_HIGH_SCORE_IN_PRE_MAP = aiHandler_.preMapHighScore;
      d1 = productDetail1.MAP_LOCATION_UNLOCKED;
      d2 = productDetail2.MAP_SCORE_REQUIRED;
      d3 = productDetail3.PLAYER_HIGH_SCORE_IN_PRE_MAP;
      break;
    case FlurryRecord::GAMEPLAY_PROGRESS_DRAGON_KILLED:
      productDetail1.PLAYER_SCORE = std::to_string(global_.currentScore);
      productDetail2.MAP_LOCATION = MapLocation();
      productDetail3.DRAON_MAX_HEALTH = aiHandler_.dragonMaxHealth;
      d1 = productDetail1.PLAYER_SCORE;
      d2 = productDetail2.MAP_LOCATION;
      d3 = productDetail3.DRAON_MAX_HEALTH;
      break;
    // The level appears only in the event name: records 20 and 22 carry identical fields, as do 21
    // and 23.
    case FlurryRecord::DIRECT_BUY_LEVEL_2_START:
    case FlurryRecord::DIRECT_BUY_LEVEL_3_START: d2 = productDetail2.START; break;
    case FlurryRecord::DIRECT_BUY_Level_2_COMPLETE:
    case FlurryRecord::DIRECT_BUY_Level_3_COMPLETE:
      d2 = productDetail2.COMPLETE;
      d3 = productDetail3.USD_SPENT;
      break;
    case FlurryRecord::MISSION_COMPLETE:
      // Unlike the score and time records, mission and rank records refresh nothing here. The
      // caller has to fill missionItemUnlocked and missionNumer, or rankUnlocked, before sending.
      d1 = productDetail1.missionItemUnlocked;
      d2 = productDetail2.missionNumer;
      d3 = productDetail3.USD_SPENT;
      break;
    case FlurryRecord::RANK_UNLOCKED:
      d1 = productDetail1.rankUnlocked;
      d3 = productDetail3.USD_SPENT;
      break;
    case FlurryRecord::GAME_LAUNCH:
      productDetail1.sessionCount = std::to_string(global_.SessionCount());
      d1 = productDetail1.sessionCount;
      break;
    case FlurryRecord::GAME_EXIT_SESSION_DURATION:
      productDetail1.sessionDuration = std::to_string(global_.SessionDuration());
      d1 = productDetail1.sessionDuration;
      break;
    default: break;  // every other record: all fields empty
  }
  // This goes straight to the sink because a fallback name has no EventName to pass to
  // SendGenericEvent. The name is a temporary that lasts only until Record returns, so a sink that
  // keeps it must copy it, as CaptureAnalyticsSink does.
  sink_.Record(RecordEventName(enventIndex), AnalyticsParams{{"product_detail_1", d1},
                                                             {"product_detail_2", d2},
                                                             {"product_detail_3", d3},
                                                             {"product_detail_4", d4},
                                                             {"product_detail_5", d5},
                                                             {"currency_delta", delta},
                                                             {"currency_balance", balance}});
}

}  // namespace ir::game
