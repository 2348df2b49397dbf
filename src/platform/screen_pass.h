// Full-screen image passes: an effect drawn over the finished frame of the main camera, in screen space, by the
// backend. An effect names a pass the backend knows (its shader) and carries float parameters by name ("_Cutoff",
// "_Fade", ...) and a colour; a ScreenPass behaviour on the camera's node shows its effect while it is enabled.
//
// Passes the backends draw:
//   "diamondWipe"  a field of diamonds in the effect's colour. "_Cutoff" grows them from the middle of the screen
//                  outwards, 0 nothing to 1 the whole screen covered; "_Fade" is their strength, 1 full to 0 gone.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"

namespace sf {

struct ImageEffect {
  std::string shader;
  Color color = Color::White();
  std::vector<std::pair<std::string, float>> floats;

  void SetFloat(const std::string& name, float value) {
    for (auto& [n, v] : floats)
      if (n == name) {
        v = value;
        return;
      }
    floats.emplace_back(name, value);
  }
  float GetFloat(const std::string& name, float otherwise = 0) const {
    for (const auto& [n, v] : floats)
      if (n == name) return v;
    return otherwise;
  }
  bool operator==(const ImageEffect&) const = default;
};

class ScreenPass : public Behaviour {
 public:
  // The effect to draw over this frame, or none. Only asked while the behaviour is enabled and its node active.
  virtual const ImageEffect* PassEffect() const = 0;
};

class World;
// The effects of the passes on the main camera's node, in the order they were added.
std::vector<ImageEffect> CollectScreenPasses(const World& world);

}  // namespace sf
