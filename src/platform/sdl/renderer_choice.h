// Which of SDL's renderers the window draws with. A GPU draws through OpenGL; without one, OpenGL would run on Mesa's
// software rasteriser, which takes a fifth of a second and some 55 MiB (the LLVM it compiles shaders with) before the
// first frame. The pixel art needs none of that: SDL's software renderer into the window's own framebuffer (shared
// memory on X11) draws the same picture at once, so a machine without a GPU gets that instead.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include <SDL.h>

namespace sf {

enum class RendererKind { Automatic, Software, Gpu };

// The environment variable that forces a renderer: "software", "gpu" or "auto" (the default).
inline constexpr const char* kRendererEnvironment = "SPARKFIELD_RENDERER";

// The kind a SPARKFIELD_RENDERER value names (case does not matter); nothing when it names none.
std::optional<RendererKind> ParseRendererKind(std::string_view text);
// The kind the environment asks for, Automatic when unset; a value it does not know is warned about and ignored.
RendererKind RendererKindFromEnvironment();

// True when the folder (normally /dev/dri) holds a render node this process may open: the sign of a GPU driver.
bool HasGpuRenderNode(const std::filesystem::path& dri = "/dev/dri");
// The automatic choice before any renderer exists: software without a render node, or when Mesa is told to rasterise
// in software anyway (LIBGL_ALWAYS_SOFTWARE).
RendererKind GuessRenderer(bool gpuRenderNode, const char* alwaysSoftware);
// True for the GL_RENDERER names of Mesa's software rasterisers (llvmpipe, softpipe, swrast): a render node that an
// X server without direct rendering (Xvfb, a remote display) cannot use.
bool IsSoftwareGl(std::string_view glRenderer);
// The GL_RENDERER of an OpenGL renderer's context; empty for renderers that are not OpenGL.
std::string GlRendererOf(SDL_Renderer* renderer);

// SDL's software renderer into the window's framebuffer (never through a GL texture); nullptr when SDL cannot.
SDL_Renderer* MakeSoftwareRenderer(SDL_Window* window);

}  // namespace sf
