// The platform's game service (sign-in, saved games, achievements), seen by the game through this interface.
// Answers arrive later, on the main thread, from Poll() which the frame loop calls once per frame.
#pragma once

namespace sf {

class GameService {
 public:
  virtual ~GameService() = default;
  // Delivers answers that are due; called once per frame.
  virtual void Poll() = 0;
};

}  // namespace sf
