// The floor of a window at rest: the least a program on SDL2 spends showing a window at 30 frames
// a second, for the suite to compare the game's window at rest against. It opens a window of the
// given size with the renderer the game prefers (opengles2, vsync asked for), then clears and
// presents a frame every 33 ms until its time is up. With --copy each frame also copies one
// window-sized texture into the window, as a program drawing its frames into a texture would.
//
//   velkoro_rest_floor [--screen WxH] [--ms N] [--copy]      (default 900x1600, 20000 ms)
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

int main(int argc, char** argv) {
  int w = 900, h = 1600;
  long ms = 20000;
  bool copy = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--screen") == 0 && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%dx%d", &w, &h) != 2) return 2;
    } else if (std::strcmp(argv[i], "--ms") == 0 && i + 1 < argc) {
      ms = std::strtol(argv[++i], nullptr, 10);
    } else if (std::strcmp(argv[i], "--copy") == 0) {
      copy = true;
    } else {
      std::fprintf(stderr, "usage: velkoro_rest_floor [--screen WxH] [--ms N] [--copy]\n");
      return 2;
    }
  }
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                                        h, SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* r = window
                        ? SDL_CreateRenderer(window, -1,
                                             SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC |
                                                 SDL_RENDERER_TARGETTEXTURE)
                        : nullptr;
  if (!r) {
    std::fprintf(stderr, "velkoro_rest_floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Texture* frame =
      copy ? SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h) : nullptr;
  if (frame) {
    SDL_SetRenderTarget(r, frame);
    SDL_SetRenderDrawColor(r, 40, 80, 120, 255);
    SDL_RenderClear(r);
    SDL_SetRenderTarget(r, nullptr);
    SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
  }
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  for (long n = 1;; ++n) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    if (frame) SDL_RenderCopy(r, frame, nullptr, nullptr);
    SDL_RenderPresent(r);
    const auto next = start + std::chrono::milliseconds(n * 1000 / 30);
    if (next - start > std::chrono::milliseconds(ms)) break;
    std::this_thread::sleep_until(next);
  }
  if (frame) SDL_DestroyTexture(frame);
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
