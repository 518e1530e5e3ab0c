// Render targets let go of their memory when they are destroyed. SDL's OpenGL renderers draw into
// a target through a framebuffer they keep for each size; a texture still attached to one when it
// is deleted lives on there. These tests read that framebuffer's attachment back from OpenGL.
#include <gtest/gtest.h>

#include <SDL_opengles2.h>

#include <memory>

#include "engine/sdl/sdl_backend.h"
#include "engine/sdl/texture_release.h"
#include "tests/sdl/scene_util.h"

namespace velkoro::engine::sdl {
namespace {

using namespace testing;

// The renderer's framebuffer for targets of one size, found by drawing into a probe of that size.
class SizeFramebuffer {
 public:
  SizeFramebuffer(SDL_Renderer* r, int w, int h) {
    getInteger_ = reinterpret_cast<PFNGLGETINTEGERVPROC>(SDL_GL_GetProcAddress("glGetIntegerv"));
    bind_ = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(SDL_GL_GetProcAddress("glBindFramebuffer"));
    attachment_ = reinterpret_cast<PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC>(
        SDL_GL_GetProcAddress("glGetFramebufferAttachmentParameteriv"));
    SDL_Texture* probe =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    SDL_Texture* previous = SDL_GetRenderTarget(r);
    if (probe && getInteger_ && SDL_SetRenderTarget(r, probe) == 0)
      getInteger_(GL_FRAMEBUFFER_BINDING, &fbo_);
    SDL_SetRenderTarget(r, previous);
    destroyTexture(r, probe);
  }
  bool found() const { return fbo_ > 0 && bind_ && attachment_; }
  // Whether a texture, alive or deleted, is still attached to it.
  bool holdsTexture() const {
    GLint was = 0, type = GL_NONE;
    getInteger_(GL_FRAMEBUFFER_BINDING, &was);
    bind_(GL_FRAMEBUFFER, static_cast<GLuint>(fbo_));
    attachment_(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    bind_(GL_FRAMEBUFFER, static_cast<GLuint>(was));
    return type != GL_NONE;
  }

 private:
  PFNGLGETINTEGERVPROC getInteger_ = nullptr;
  PFNGLBINDFRAMEBUFFERPROC bind_ = nullptr;
  PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC attachment_ = nullptr;
  GLint fbo_ = 0;
};

class TextureReleaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BackendOptions o;
    o.headless = true;
    o.pixelWidth = o.pixelHeight = 300;
    o.renderer = "opengles2";
    backend = std::make_unique<SdlBackend>(o);
    ASSERT_TRUE(backend->ok());
    ASSERT_EQ(backend->rendererName(), "opengles2");
    r = backend->renderer();
  }
  SDL_Texture* target(int w, int h) {
    return SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
  }
  // Draws something into t and leaves the renderer drawing into `then`.
  void drawInto(SDL_Texture* t, SDL_Texture* then) {
    SDL_SetRenderTarget(r, t);
    SDL_SetRenderDrawColor(r, 200, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_SetRenderTarget(r, then);
  }

  std::unique_ptr<SdlBackend> backend;
  SDL_Renderer* r = nullptr;
};

// Whether the target was drawn into last or is being drawn into, destroying it leaves its size's
// framebuffer empty, and the renderer goes on drawing where it did, with the clip it had.
TEST_F(TextureReleaseTest, ADestroyedTargetLeavesNothingInItsFramebuffer) {
  SDL_Texture* outer = target(300, 300);
  ASSERT_TRUE(outer);
  SDL_Texture* lit = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 37, 23);
  ASSERT_TRUE(lit);
  destroyTexture(r, lit);  // a texture nothing draws into: only destroyed
  destroyTexture(r, nullptr);

  SizeFramebuffer fb(r, 37, 23);
  ASSERT_TRUE(fb.found());
  EXPECT_FALSE(fb.holdsTexture());

  // Drawn into, then the renderer moved on to another target with a clip.
  SDL_Texture* t = target(37, 23);
  drawInto(t, outer);
  const SDL_Rect clip{10, 20, 30, 40};
  SDL_RenderSetClipRect(r, &clip);
  EXPECT_TRUE(fb.holdsTexture()) << "the target drawn into stays attached until destroyed";
  destroyTexture(r, t);
  EXPECT_FALSE(fb.holdsTexture());
  EXPECT_EQ(SDL_GetRenderTarget(r), outer);
  SDL_Rect now{};
  SDL_RenderGetClipRect(r, &now);
  EXPECT_TRUE(SDL_RenderIsClipEnabled(r));
  EXPECT_TRUE(SDL_RectEquals(&now, &clip));

  // Destroyed while it is the target (a capture's): the renderer draws into the frame again.
  t = target(37, 23);
  SDL_SetRenderTarget(r, t);
  SDL_RenderClear(r);
  destroyTexture(r, t);
  EXPECT_FALSE(fb.holdsTexture());
  EXPECT_EQ(SDL_GetRenderTarget(r), nullptr);
  destroyTexture(r, outer);
}

// The painter's own targets, a masked picture's composite and a snapshot's picture, go the same
// way once their objects are gone from the tree and the cache is swept.
TEST_F(TextureReleaseTest, TargetsOfObjectsGoneFromTheTreeAreLetGo) {
  Scratch scratch{"release"};
  const std::string picture = solidPng(scratch, "green.png", 32, 32, {0, 200, 0, 255});
  const std::string half = makePng(scratch, "half.png", 32, 32, [](int x, int) {
    return x < 16 ? Px{255, 255, 255, 255} : Px{0, 0, 0, 255};
  });
  const ContentArea area = ContentArea::fit(150, 150, 300, 300);  // two pixels a unit
  auto stage = std::make_shared<Group>();
  auto piece = std::make_shared<ImageObject>(picture, 41, 27);
  piece->x = piece->y = 40;
  Mask m;
  m.path = half;
  m.width = m.height = 32;
  piece->mask = m;
  stage->insert(piece);
  auto snap = std::make_shared<SnapshotObject>(33, 19);
  snap->x = snap->y = 100;
  auto inside = std::make_shared<RectObject>(33, 19);
  snap->group().insert(inside);
  stage->insert(snap);

  SizeFramebuffer composite(r, 82, 54), snapshot(r, 66, 38);
  ASSERT_TRUE(composite.found() && snapshot.found());
  backend->render(*stage, area);
  EXPECT_TRUE(composite.holdsTexture()) << "the composite is drawn through it";
  EXPECT_TRUE(snapshot.holdsTexture()) << "so is the snapshot's picture";
  const size_t drawn = backend->textures().objectTextures();

  stage->remove(piece.get());
  stage->remove(snap.get());
  piece.reset();
  snap.reset();
  backend->render(*stage, area);
  TextureCache& cache = backend->textures();
  cache.sweep(cache.frame);
  EXPECT_EQ(cache.objectTextures(), drawn - 2);
  EXPECT_FALSE(composite.holdsTexture());
  EXPECT_FALSE(snapshot.holdsTexture());
}

}  // namespace
}  // namespace velkoro::engine::sdl
