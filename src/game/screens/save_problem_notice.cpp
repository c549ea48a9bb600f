/*
 * Shows the toast on the first update that finds writes failing. The flag lives in ScreensStatics,
 * so the component of a reloaded scene does not repeat it.
 */
#include "game/screens/save_problem_notice.h"

#include "game/screens/screen_context.h"
#include "platform/preference_store.h"
#include "platform/toasts.h"

namespace ir::game {

void SaveProblemNotice::Update() {
  if (statics_.saveProblemTold || !prefs_.WritesFailing()) return;
  statics_.saveProblemTold = true;
  toasts_.Show(kText);
}

}  // namespace ir::game
