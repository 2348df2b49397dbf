/*
 * Sets the camera's half-height each frame from its aspect, changing nothing without a camera or a
 * positive aspect.
 */
#include "presentation/play_area_fit.h"

#include "platform/camera.h"
#include "presentation/camera_resize.h"

namespace sf {

void PlayAreaFit::LateUpdate() {
  Camera* cam = GetComponent<Camera>();
  if (!cam) return;
  const float aspect = cam->aspect();
  if (aspect <= 0) return;
  cam->orthographicSize = CameraResize::HalfHeightFor(aspect, kHeight / 2, kWidth, kHeight);
}

}  // namespace sf
