/*
 * Fixes the phone render size before anything else, then asks the save store which year to put on
 * a splash that stays up and survives scene loads.
 */
#include "presentation/show_last_year.h"

#include <cmath>
#include <string>

#include "platform/device.h"
#include "platform/world.h"
#include "presentation/change_scene_async.h"
#include "presentation/year_splash_script.h"
#include "store/save_control.h"

namespace sf {

int ShowLastYear::YearToShow(World& world) {
  SaveControl* store = SaveControl::instance.get();
  if (!store) return 1;
  store->Load();
  const int n = store->LastWonLevel();
  if (n == store->lastLevelId + 1) return 1;
  // The loader falls back to level 0 when the level's scene is missing; the title says so too.
  if (!world.scenes().Has(ChangeSceneAsync::GetSceneName(n))) return 1;
  // Levels count from 0 and years from 1, so continuing with level 4 shows year 5.
  return n + 1;
}

void ShowLastYear::Awake() {
  Device& d = world().device();
  if (d.isPhone() && d.screenHeight > 0) {
    // The height is fixed and the width follows the screen: 1920 x 1080 gives floor(1066.67) =
    // 1066.
    d.renderWidth = static_cast<int>(std::floor(static_cast<float>(d.screenWidth) / d.screenHeight * 600));
    d.renderHeight = 600;
  }
  world().DontDestroyOnLoad(node());
  const int year = YearToShow(world());
  if (YearSplashScript* splash = yearSplashScript.get()) splash->ShowSplashForever(std::to_string(year));
}

}  // namespace sf
