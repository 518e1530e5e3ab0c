// The floor of a cold start: the least a program on SDL2 does before its first frame is seen,
// for the suite to compare the game's start against. It opens the same renderer the game opens
// headless (opengles2 on the offscreen video driver, a 900 × 1600 frame texture), clears one
// frame, draws one texture over it, waits for the renderer to finish and prints the moment, as
// the game does with --report-first-frame:
//
//   first frame: floor <ns on the monotonic clock>
//
// Options: --screen WxH (default 900x1600).
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  int w = 900, h = 1600;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--screen") == 0 && std::sscanf(argv[i + 1], "%dx%d", &w, &h) != 2)
      return 2;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("floor", 0, 0, w, h, SDL_WINDOW_HIDDEN);
  SDL_Renderer* r = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE) : nullptr;
  if (!r) return 1;
  SDL_Texture* frame = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
  // One small picture, as any first screen shows at least one.
  std::vector<uint32_t> px(64 * 64, 0xff3080c0u);
  SDL_Texture* pic = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 64, 64);
  SDL_UpdateTexture(pic, nullptr, px.data(), 64 * 4);
  SDL_SetRenderTarget(r, frame);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  SDL_Rect dst{w / 4, h / 4, w / 2, h / 2};
  SDL_RenderCopy(r, pic, nullptr, &dst);
  uint8_t one[4];
  SDL_Rect corner{0, 0, 1, 1};
  SDL_RenderReadPixels(r, &corner, SDL_PIXELFORMAT_RGBA32, one, 4);
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count();
  std::printf("first frame: floor %lld\n", static_cast<long long>(ns));
  std::fflush(stdout);
  SDL_DestroyTexture(pic);
  SDL_DestroyTexture(frame);
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
