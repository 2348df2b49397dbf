// The platform's game service (sign-in, saved games, achievements), seen by the game through this interface.
// Answers arrive later, on the main thread, from Poll() which the frame loop calls once per frame.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace sf {

// A saved game the service has opened. The token tells one opening from another: a handle from an earlier
// opening may report itself not open.
struct SavedGame {
  std::string name;
  uint64_t token = 0;
};

class GameService {
 public:
  // An empty error text means success.
  using OpenCallback = std::function<void(const SavedGame& game, const std::string& error)>;
  using WriteCallback = std::function<void(const SavedGame& game, const std::string& error)>;
  using ReadCallback = std::function<void(const SavedGame& game, const std::string& data, const std::string& error)>;
  using SignInListener = std::function<void(bool succeeded)>;

  virtual ~GameService() = default;
  // Delivers answers that are due; called once per frame.
  virtual void Poll() = 0;

  // The service runtime; initializing it starts a sign-in by the service's own settings.
  virtual bool IsRuntimeInitialized() const { return false; }
  virtual void InitializeRuntime() {}
  // Whether a player is signed in; SignIn starts a sign-in whose outcome reaches the sign-in listeners.
  virtual bool IsSignedIn() const { return false; }
  virtual void SignIn() {}

  // Saved games by name. Opening resolves conflicting copies automatically (the service keeps one).
  // A service without saved games refuses every request at once.
  virtual void OpenSavedGame(const std::string& name, OpenCallback done) { done(SavedGame{name, 0}, kUnsupported); }
  virtual bool IsSavedGameOpen(const SavedGame&) const { return false; }
  virtual void WriteSavedGame(const SavedGame& game, std::string /*bytes*/, WriteCallback done) {
    done(game, kUnsupported);
  }
  virtual void ReadSavedGame(const SavedGame& game, ReadCallback done) { done(game, std::string(), kUnsupported); }

  // Achievements by the names under which they are configured.
  virtual void UnlockAchievement(const std::string& /*name*/) {}
  virtual std::vector<std::string> UnlockedAchievements() const { return {}; }
  virtual void ShowAchievements() {}

  // Sign-in events; a listener stays subscribed until removed or until the service goes away.
  int AddSignInListener(SignInListener listener) {
    signInListeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
  }
  void RemoveSignInListener(int id) {
    std::erase_if(signInListeners_, [id](const auto& l) { return l.first == id; });
  }

 protected:
  void NotifySignIn(bool succeeded) {
    // A listener may subscribe or unsubscribe while being called; walk a copy.
    const auto listeners = signInListeners_;
    for (const auto& [id, listener] : listeners) listener(succeeded);
  }
  static constexpr const char* kUnsupported = "this game service has no saved games";

 private:
  std::vector<std::pair<int, SignInListener>> signInListeners_;
  int nextListener_ = 1;
};

}  // namespace sf
