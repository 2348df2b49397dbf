// Running the world with no window and no sound device: frames of exactly 1/60 s, input scripted by the caller
// through world.input(), and frames drawn through SDL's software renderer into PNG files on request.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/picture.h"

namespace sf {

class World;

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Draws the world as it stands into a new RGBA surface of the given size (no video device needed); nullptr with
// `error` filled when SDL cannot.
SurfacePtr RenderFrame(const World& world, const PictureSource& pictures, int width, int height,
                       std::string* error = nullptr);
// RenderFrame, written to `path` as PNG.
bool SaveFramePng(const World& world, const PictureSource& pictures, const std::filesystem::path& path, int width,
                  int height, std::string* error = nullptr);

class HeadlessBackend {
 public:
  static constexpr float kFrameTime = 1.0f / 60;

  explicit HeadlessBackend(const PictureSource& pictures) : pictures_(pictures) {}

  // Gives the world the null audio backend. Call before anything makes an audio voice.
  void Attach(World& world);
  // One frame of exactly 1/60 s; the scripted keys due by its start go into the world's input first, in the order
  // they were scripted (a key waits for the ones scripted before it).
  void Step(World& world);
  // Scripted keys: presses `keys` together in the next frame and lets them go `hold` seconds later (at least one
  // frame), the way a player's keyboard would.
  void PressKeys(World& world, const std::vector<Key>& keys, float hold = kFrameTime);
  bool KeysPending() const { return !keyScript_.empty(); }
  // Runs `frames` frames, or until the world asks to quit (frames 0: only then). Returns the frames run.
  int Run(World& world, int frames);
  bool SaveFramePng(const World& world, const std::filesystem::path& path, int width, int height,
                    std::string* error = nullptr) const {
    return ::sf::SaveFramePng(world, pictures_, path, width, height, error);
  }

 private:
  struct ScriptedKey {
    double at;  // world time from which it is due
    Key key;
    bool down;
  };
  const PictureSource& pictures_;
  std::vector<ScriptedKey> keyScript_;
};

}  // namespace sf
