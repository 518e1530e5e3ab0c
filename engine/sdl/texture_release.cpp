#include "engine/sdl/texture_release.h"

#include <cstring>

namespace velkoro::engine::sdl {

namespace {
// The OpenGL (and OpenGL ES 2) names needed to detach a framebuffer's colour image.
constexpr unsigned kFramebuffer = 0x8D40;       // GL_FRAMEBUFFER
constexpr unsigned kColorAttachment0 = 0x8CE0;  // GL_COLOR_ATTACHMENT0
constexpr unsigned kTexture2D = 0x0DE1;         // GL_TEXTURE_2D
using FramebufferTexture2D = void (*)(unsigned target, unsigned attachment, unsigned textarget,
                                      unsigned texture, int level);

bool drawsWithGl(SDL_Renderer* r) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(r, &info) != 0 || !info.name) return false;
  return std::strcmp(info.name, "opengles2") == 0 || std::strcmp(info.name, "opengl") == 0;
}
}  // namespace

void destroyTexture(SDL_Renderer* r, SDL_Texture* t) {
  if (!t) return;
  int access = 0;
  if (r && SDL_QueryTexture(t, nullptr, &access, nullptr, nullptr) == 0 &&
      access == SDL_TEXTUREACCESS_TARGET && drawsWithGl(r) && SDL_GL_GetCurrentContext()) {
    auto detach =
        reinterpret_cast<FramebufferTexture2D>(SDL_GL_GetProcAddress("glFramebufferTexture2D"));
    SDL_Texture* previous = SDL_GetRenderTarget(r);
    const SDL_bool clipped = SDL_RenderIsClipEnabled(r);
    SDL_Rect clip{};
    SDL_RenderGetClipRect(r, &clip);
    // Making t the target binds its size's framebuffer (SDL draws what it has queued first);
    // with it bound, the colour image is let go, and t's storage goes when it is deleted.
    if (detach && SDL_SetRenderTarget(r, t) == 0) {
      detach(kFramebuffer, kColorAttachment0, kTexture2D, 0, 0);
      SDL_SetRenderTarget(r, previous == t ? nullptr : previous);
      SDL_RenderSetClipRect(r, clipped ? &clip : nullptr);
    }
  }
  SDL_DestroyTexture(t);
}

}  // namespace velkoro::engine::sdl
