#include "storage.h"

#include <emscripten.h>

namespace velkoro::web {

namespace {

// The page's script (shell.js) keeps the copying: one at a time, another after it when files
// changed meanwhile.
// The JavaScript inside is not C++: the formatter leaves it alone.
// clang-format off
EM_JS(void, velkoro_storage_changed, (), {
  if (Module.velkoroStorage) Module.velkoroStorage.changed();
});
// clang-format on

}  // namespace

void storageChanged() {
  velkoro_storage_changed();
}

}  // namespace velkoro::web
