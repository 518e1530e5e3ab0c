#pragma once
// Destroying a texture so that its memory goes with it.
//
// SDL's OpenGL renderers draw into a texture through a framebuffer object they keep for each size
// of render target, and leave the last texture drawn into attached to it. A texture deleted while
// it is attached to a framebuffer that is not bound at that moment is not detached by the driver:
// it lives on inside the framebuffer until another texture of the same size is drawn into. Every
// distinct size ever drawn into would then hold one dead picture of that size (a celebration's
// background composite, zoomed differently on every level, held 20 to 36 MB a level).
#include <SDL.h>

namespace velkoro::engine::sdl {

// Destroys t; a render target is detached from the renderer's framebuffer first. The renderer's
// current target and clip stay as they were. Null is ignored.
void destroyTexture(SDL_Renderer* r, SDL_Texture* t);

}  // namespace velkoro::engine::sdl
