#include "game/screens/save_problem_notice.h"

#include "game/screens/screen_context.h"
#include "game/screens/toast.h"
#include "platform/preference_store.h"

namespace ir::game {

void SaveProblemNotice::Update() {
  if (statics_.saveProblemTold || !prefs_.WritesFailing()) return;
  statics_.saveProblemTold = true;
  toast_.ShowToast(kText);
}

}  // namespace ir::game
