/*
 * Loads libcurl at run time and offers it as a table of function pointers, so the program can go
 * on without a network when the library is unavailable. load() opens the library, fills the table
 * and initialises curl, in that order; curlLibrary() hands out the table, or null if a step
 * failed.
 */
#include "engine/platform/curl_library.h"

#include <dlfcn.h>

#include <cstdio>

namespace velkoro::platform {

namespace {

// The run-time name of libcurl's ABI 4, the one whose header the program is built against.
constexpr const char* kSoname = "libcurl.so.4";

template <typename Fn>
bool resolve(void* handle, const char* name, Fn& out) {
  // The cast takes its type from the table member passed as out, so that member must match the C
  // function's signature; dlsym cannot check it.
  out = reinterpret_cast<Fn>(::dlsym(handle, name));
  return out != nullptr;
}

const CurlLibrary* load() {
  // RTLD_NOW makes unresolved functions fail here rather than at a later call, and RTLD_LOCAL
  // keeps the library's symbols out of global lookup.
  void* h = ::dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
  if (h == nullptr) {
    std::fprintf(stderr, "velkoro: no network: cannot load %s: %s\n", kSoname, ::dlerror());
    return nullptr;
  }
  static CurlLibrary lib;
  const bool ok = resolve(h, "curl_global_init", lib.global_init) &&
                  resolve(h, "curl_easy_init", lib.easy_init) &&
                  resolve(h, "curl_easy_cleanup", lib.easy_cleanup) &&
                  resolve(h, "curl_easy_setopt", lib.easy_setopt) &&
                  resolve(h, "curl_easy_getinfo", lib.easy_getinfo) &&
                  resolve(h, "curl_easy_strerror", lib.easy_strerror) &&
                  resolve(h, "curl_slist_append", lib.slist_append) &&
                  resolve(h, "curl_slist_free_all", lib.slist_free_all) &&
                  resolve(h, "curl_multi_init", lib.multi_init) &&
                  resolve(h, "curl_multi_cleanup", lib.multi_cleanup) &&
                  resolve(h, "curl_multi_add_handle", lib.multi_add_handle) &&
                  resolve(h, "curl_multi_remove_handle", lib.multi_remove_handle) &&
                  resolve(h, "curl_multi_perform", lib.multi_perform) &&
                  resolve(h, "curl_multi_poll", lib.multi_poll) &&
                  resolve(h, "curl_multi_wakeup", lib.multi_wakeup) &&
                  resolve(h, "curl_multi_info_read", lib.multi_info_read);
  if (!ok) {
    std::fprintf(stderr, "velkoro: no network: %s lacks a function the game calls\n", kSoname);
    return nullptr;  // the library stays loaded: a failed start is not tried again
  }
  if (lib.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    std::fprintf(stderr, "velkoro: no network: %s could not be initialised\n", kSoname);
    return nullptr;
  }
  return &lib;
}

}  // namespace

const CurlLibrary* curlLibrary() {
  // A function-local static is initialised once even when several threads call, so load() runs a
  // single time and a null result is kept as well.
  static const CurlLibrary* const lib = load();
  return lib;
}

}  // namespace velkoro::platform
