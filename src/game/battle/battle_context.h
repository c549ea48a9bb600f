#pragma once
// The process-wide values and services one run of the battle works with. The
// game object owns all of them; the scene builder hands this bundle of
// references to the battle's controllers.
#include "game/battle/battle_seams.h"
#include "game/state/ai_handler_statics.h"
#include "game/state/balance_tables.h"
#include "game/state/global.h"
#include "platform/random_source.h"
#include "platform/reachability.h"
#include "platform/trace.h"

namespace ir::game {

struct BattleContext {
  Global& global;
  BalanceTables& tables;
  AIHandlerStatics& statics;
  platform::Trace& trace;
  platform::RandomSource& random;
  platform::Reachability& reachability;
  BattleSeams& seams;
};

}  // namespace ir::game
