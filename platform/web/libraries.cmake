# The browser build's libraries: static libraries that scripts/web-libs built with Emscripten
# from Debian's sources into VELKORO_WEB_SYSROOT, under the target names the desktop build gets
# from pkg-config, so the engine's and the game's CMake files stay the same for both.
# Services the browser provides itself (sockets and TLS, threads, sound devices) are empty here.
if(NOT VELKORO_WEB_SYSROOT)
  message(FATAL_ERROR "VELKORO_WEB_SYSROOT: the folder scripts/web-libs installed into")
endif()
set(sysroot ${VELKORO_WEB_SYSROOT})

function(velkoro_web_library name)
  cmake_parse_arguments(L "" "" "INCLUDES;LIBS;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(l ${L_LIBS})
    list(APPEND libs ${sysroot}/lib/${l})
  endforeach()
  set(includes)
  foreach(i ${L_INCLUDES})
    list(APPEND includes ${sysroot}/${i})
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${includes}"
                                           INTERFACE_LINK_LIBRARIES "${libs}"
                                           INTERFACE_COMPILE_DEFINITIONS "${L_DEFINES}")
endfunction()

velkoro_web_library(nlohmann_json::nlohmann_json INCLUDES include)
velkoro_web_library(PkgConfig::PNG INCLUDES include LIBS libpng16.a libz.a)
velkoro_web_library(PkgConfig::FREETYPE INCLUDES include/freetype2
                    LIBS libfreetype.a libpng16.a libz.a)
velkoro_web_library(PkgConfig::HARFBUZZ INCLUDES include/harfbuzz LIBS libharfbuzz.a)
velkoro_web_library(PkgConfig::FRIBIDI INCLUDES include/fribidi LIBS libfribidi.a
                    DEFINES FRIBIDI_LIB_STATIC)
velkoro_web_library(PkgConfig::MPG123 INCLUDES include LIBS libmpg123.a)
# SDL's own headers first: Emscripten's system folders carry an SDL of their own.
velkoro_web_library(PkgConfig::SDL2 INCLUDES include/SDL2 include LIBS libSDL2_image.a libSDL2.a)
foreach(empty PkgConfig::CPPHTTPLIB PkgConfig::ALSA PkgConfig::CAIRO OpenSSL::Crypto OpenSSL::SSL
              Threads::Threads)
  add_library(${empty} INTERFACE IMPORTED GLOBAL)
endforeach()
