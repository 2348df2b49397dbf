/*
 * Gathers what is needed to pick an SDL renderer: the environment's wish, the presence of a usable
 * GPU node and the name OpenGL reports. GuessRenderer works before any renderer exists, while
 * GlRendererOf needs one already made and feeds IsSoftwareGl, which can show that a GPU guess
 * ended up on software.
 */
#include "platform/sdl/renderer_choice.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/debug.h"

namespace sf {

namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  // Taken as unsigned char because std::tolower is undefined for negative values other than EOF.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

}  // namespace

std::optional<RendererKind> ParseRendererKind(std::string_view text) {
  const std::string name = Lower(text);
  // A variable set to nothing therefore counts as automatic and brings no warning.
  if (name.empty() || name == "auto") return RendererKind::Automatic;
  if (name == "software") return RendererKind::Software;
  if (name == "gpu") return RendererKind::Gpu;
  return std::nullopt;
}

RendererKind RendererKindFromEnvironment() {
  const char* value = std::getenv(kRendererEnvironment);
  if (!value) return RendererKind::Automatic;
  if (const auto kind = ParseRendererKind(value)) return *kind;
  Debug::LogWarning(std::string(kRendererEnvironment) + "='" + value +
                    "' names no renderer (software, gpu or auto); choosing by itself");
  return RendererKind::Automatic;
}

bool HasGpuRenderNode(const std::filesystem::path& dri) {
  std::error_code ec;
  // The error_code overloads keep a missing or unreadable folder from throwing; the loop just ends
  // and the answer is false.
  for (std::filesystem::directory_iterator it(dri, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().filename().string().rfind("renderD", 0) != 0) continue;
    // Opening the node tests this process's permission, which its mere presence would not; one
    // that fails is passed over for the next.
    const int fd = ::open(it->path().c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0) {
      ::close(fd);
      return true;
    }
  }
  return false;
}

RendererKind GuessRenderer(bool gpuRenderNode, const char* alwaysSoftware) {
  // Mesa reads any value but "0" and "false" as yes.
  const bool forced = alwaysSoftware && *alwaysSoftware && std::string_view(alwaysSoftware) != "0" &&
                      Lower(alwaysSoftware) != "false";
  // With a render node, "1" gives Software, while unset, empty, "0" or "FALSE" gives Gpu.
  return gpuRenderNode && !forced ? RendererKind::Gpu : RendererKind::Software;
}

bool IsSoftwareGl(std::string_view glRenderer) {
  const std::string name = Lower(glRenderer);
  // Searched as substrings, since the reported name can carry more text, such as a version, around
  // the driver's.
  for (const char* software : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
    if (name.find(software) != std::string::npos) return true;
  return false;
}

std::string GlRendererOf(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  // The prefix test also accepts SDL's "opengles" and "opengles2" drivers.
  if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || std::string_view(info.name).rfind("opengl", 0) != 0)
    return {};
  // The renderer's context is the current one once it is made.
  using GetString = const unsigned char* (*)(unsigned);
  // Looked up at run time through SDL, so this code needs no direct link to a GL library.
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned kGlRenderer = 0x1F01;
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}

SDL_Renderer* MakeSoftwareRenderer(SDL_Window* window) {
  // SDL would otherwise present the window's framebuffer through an OpenGL texture, loading the very GL it avoids.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Index -1 takes the first driver that supports the flags; the caller owns the result.
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace sf
