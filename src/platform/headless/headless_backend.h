// Running the world with no window and no sound device: frames of exactly 1/60 s, input scripted by the caller
// through world.input(), and frames drawn through SDL's software renderer into PNG files on request.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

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
  // One frame of exactly 1/60 s.
  void Step(World& world);
  // Runs `frames` frames, or until the world asks to quit (frames 0: only then). Returns the frames run.
  int Run(World& world, int frames);
  bool SaveFramePng(const World& world, const std::filesystem::path& path, int width, int height,
                    std::string* error = nullptr) const {
    return ::sf::SaveFramePng(world, pictures_, path, width, height, error);
  }

 private:
  const PictureSource& pictures_;
};

}  // namespace sf
