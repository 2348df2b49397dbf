#include "presentation/play_area_fit.h"

#include <algorithm>

#include "platform/camera.h"

namespace sf {

void PlayAreaFit::LateUpdate() {
  Camera* cam = GetComponent<Camera>();
  if (!cam) return;
  const float aspect = cam->aspect();
  if (aspect <= 0) return;
  cam->orthographicSize = std::max(kHeight, kWidth / aspect) * 0.5f;
}

}  // namespace sf
