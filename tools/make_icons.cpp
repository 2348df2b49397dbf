// Turns the icon sprites (assets/sprites/icon16, icon24, icon32, ...) into the PNG icons a desktop installs, at every
// size the hicolor theme asks for. Each size is drawn from the largest icon sprite whose side divides it, scaled by
// whole pixels, so the art keeps its square pixels:
//
//   make_icons SPRITES_DIR OUT_DIR NAME   ->   OUT_DIR/16x16/apps/NAME.png ... OUT_DIR/512x512/apps/NAME.png
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "content/sprite_library.h"

namespace {

constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};

int Fail(const std::string& message) {
  std::fprintf(stderr, "make_icons: %s\n", message.c_str());
  return 1;
}

// The largest square icon picture whose side divides `size`, or null.
const sf::Picture* SourceFor(const sf::SpriteLibrary& sprites, int size) {
  const sf::Picture* best = nullptr;
  for (int side = size; side >= 1; --side) {
    if (size % side != 0) continue;
    const sf::Picture* p = sprites.FindPicture("icon" + std::to_string(side));
    if (p && p->width == side && p->height == side) {
      best = p;
      break;
    }
  }
  return best;
}

bool WritePng(const sf::Picture& source, int size, const std::filesystem::path& path, std::string* error) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    *error = SDL_GetError();
    return false;
  }
  const int scale = size / source.width;
  auto* pixels = static_cast<uint8_t*>(s->pixels);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const uint8_t* from = &source.rgba[static_cast<size_t>(((y / scale) * source.width + x / scale) * 4)];
      std::copy(from, from + 4, pixels + static_cast<size_t>(y) * s->pitch + static_cast<size_t>(x) * 4);
    }
  const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok) *error = IMG_GetError();
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return Fail("usage: make_icons SPRITES_DIR OUT_DIR NAME");
  const std::filesystem::path spritesDir = argv[1], outDir = argv[2];
  const std::string name = argv[3];
  sf::SpriteLibrary sprites;
  for (const sf::ContentError& e : sprites.LoadDirectory(spritesDir)) return Fail(e.ToString());
  for (int size : kSizes) {
    const sf::Picture* source = SourceFor(sprites, size);
    if (!source) return Fail("no icon sprite divides " + std::to_string(size) + " (icon16, icon24, icon32, ...)");
    const std::string side = std::to_string(size);
    const auto dir = outDir / (side + "x" + side) / "apps";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return Fail("cannot make " + dir.string() + ": " + ec.message());
    std::string error;
    if (!WritePng(*source, size, dir / (name + ".png"), &error))
      return Fail("cannot write " + (dir / (name + ".png")).string() + ": " + error);
  }
  return 0;
}
