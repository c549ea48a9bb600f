#pragma once
// Assembles analytics events: the generic form (an event name with up to ten
// keyed parameter slots), the record form (seven fixed product/currency
// fields), the numbered records 1-27 and the first-launch funnel steps that
// are reported once per installation. Assembled events go to the attached
// sink; no analytics service is attached.
#include <string>

#include "game/analytics/analytics_sink.h"
#include "game/analytics/event_name.h"
#include "game/analytics/params.h"

namespace ir::game {

// The record numbers SendFlurryData takes (the legacy analytics items), named
// by the event each one sends. 3 and 7 are assembled by nothing; the others
// not named here send a record with empty fields.
namespace FlurryRecord {
inline constexpr int DIRECT_BUY_REMOVE_ADS_START = 1;
inline constexpr int DIRECT_BUY_REMOVE_ADS_COMPLETE = 2;
inline constexpr int GAMEPLAY_STEPTHREE_CLEARED = 4;
inline constexpr int GAMEPLAY_STEPTWO_CLEARED = 5;
inline constexpr int GAMEPLAY_STEPONE_CLEARED = 6;
inline constexpr int GAMELOAD_START_SESSION = 8;
inline constexpr int GAMEPLAY_GAMEPLAY_OVER = 10;
inline constexpr int INTENTSHARE_SHARED_RESULT_SCREEN = 11;
inline constexpr int GAMEPLAY_REVIVE = 12;
inline constexpr int GAMEPLAY_PROGRESS_MAP_UNLOCK = 14;
inline constexpr int GAMEPLAY_PROGRESS_DRAGON_KILLED = 15;
inline constexpr int GAMEPLAY_STEPFIVE_CLEARED = 17;
inline constexpr int GAMEPLAY_STEPFOUR_CLEARED = 18;
inline constexpr int GAMEPLAY_STEPSIX_CLEARED = 19;
inline constexpr int DIRECT_BUY_LEVEL_2_START = 20;
inline constexpr int DIRECT_BUY_Level_2_COMPLETE = 21;
inline constexpr int DIRECT_BUY_LEVEL_3_START = 22;
inline constexpr int DIRECT_BUY_Level_3_COMPLETE = 23;
inline constexpr int MISSION_COMPLETE = 24;
inline constexpr int RANK_UNLOCKED = 25;
inline constexpr int GAME_LAUNCH = 26;
inline constexpr int GAME_EXIT_SESSION_DURATION = 27;
}  // namespace FlurryRecord

// Texts the numbered records take; some records overwrite them with live
// values first, and they keep the last value written.
struct ProductDetail_1 {
  std::string REMOVE_ADS = "remove_ads";
  std::string CURRENCY_PACK_NAME = "<currency pack name>";
  std::string TIME_TAKEN = "<time taken>";
  std::string PLAYER_BEST_SCORE = "<player best score>";
  std::string PLAYER_SCORE = "<player score>";
  std::string DAY = "<day1 /day 2/day3>";
  std::string MAP_LOCATION_UNLOCKED = "<map_location_unlocked>";
  std::string missionItemUnlocked = "<mission_ItemUnlocked>";
  std::string rankUnlocked = "<rank_unlocked>";
  std::string sessionCount = "<session_count>";
  std::string sessionDuration = "<time_taken>";
  std::string EMPTY;
};
struct ProductDetail_2 {
  std::string START = "Start";
  std::string COMPLETE = "Complete";
  std::string COIN_COLLECTED = "<coins_collected>";
  std::string MAP_SCORE_REQUIRED = "<map_score_required>";
  std::string MAP_LOCATION = "<map_location>";
  std::string missionNumer = "<mission_number>";
  std::string EMPTY;
};
struct ProductDetail_3 {
  std::string USD_SPENT = "<usd spent>";
  std::string TIME_TAKEN = "<time_taken>";
  std::string PLAYER_HIGH_SCORE_IN_PRE_MAP;
  std::string DRAON_MAX_HEALTH = "<drogon_max_health>";
  std::string EMPTY;
};
struct ProductDetail_4 {
  std::string PLAYER_DEATH_TYPE = "<player_death_type>";
  std::string EMPTY;
};
struct ProductDetail_5 {
  std::string EMPTY;
  std::string WITH_ADS = "with_ads";
  std::string MAP_LOCATION = "<map_location>";
};
struct CurrencyDelta {
  std::string AMOUNT_OF_CURRENCY = "<amount_of_currency>";
  std::string EMPTY;
  std::string REVIVE_COUNT = "1";
};
struct CurrencyBalance {
  std::string BALANCE_CURRENCY = "<balance_currency>";
  std::string EMPTY;
};

class FlurryClass {
public:
  FlurryClass(ParamSlots& params, Global& global, const AIHandlerStatics& aiHandler, AnalyticsSink& sink)
      : params_(params), global_(global), aiHandler_(aiHandler), sink_(sink) {}

  // Generic form: every slot that is not EMPTY goes in under its key, in
  // slot order (slots 5-10 under their keys as they stand now).
  void SendGenericEvent(EventName name, const Slot& param1, const Slot& param2, const Slot& param3, const Slot& param4,
                        const Slot& param5, const Slot& param6, const Slot& param7, const Slot& param8,
                        const Slot& param9, const Slot& param10);
  // Record form: exactly the seven record keys.
  void SendGenericEvent(EventName name, const std::string& product_detail_1, const std::string& product_detail_2,
                        const std::string& product_detail_3, const std::string& product_detail_4,
                        const std::string& product_detail_5, const std::string& currency_delta,
                        const std::string& currency_balance);

  // The callers' pattern: UDID, session count, lifetime and current session
  // time in slots 1-4, then the event's own slots 5-10.
  void SendEvent(EventName name, const Slot& param5 = Param5::EMPTY, const Slot& param6 = Param6::EMPTY,
                 const Slot& param7 = Param7::EMPTY, const Slot& param8 = Param8::EMPTY,
                 const Slot& param9 = Param9::EMPTY, const Slot& param10 = Param10::EMPTY);

  // Numbered records 1-27; other numbers do nothing.
  void SendFlurryData(int enventIndex);

  // First-launch funnel step `step` (0..28): reported with the common slots
  // and the given ones only if not reported before; then flagged and saved.
  // Returns whether it was reported now.
  bool ReportFtueStep(int step, const Slot& param5 = Param5::EMPTY, const Slot& param6 = Param6::EMPTY,
                      const Slot& param7 = Param7::EMPTY, const Slot& param8 = Param8::EMPTY,
                      const Slot& param9 = Param9::EMPTY, const Slot& param10 = Param10::EMPTY);
  // The name a numbered record is reported under (see docs/state.md).
  static std::string RecordEventName(int enventIndex);
  // The event of each funnel step; steps 11 and 23 have none.
  static std::optional<EventName> FtueStepEvent(int step);

  ProductDetail_1 productDetail1;
  ProductDetail_2 productDetail2;
  ProductDetail_3 productDetail3;
  ProductDetail_4 productDetail4;
  ProductDetail_5 productDetail5;
  CurrencyDelta currencyDelta;
  CurrencyBalance currencyBalance;

private:
  std::string MapLocation() const;

  ParamSlots& params_;
  Global& global_;
  const AIHandlerStatics& aiHandler_;
  AnalyticsSink& sink_;
};

}  // namespace ir::game
