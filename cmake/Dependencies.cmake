# Every library the project stands on, found once. The set-up script installs the Debian
# packages listed in scripts/packages.txt; a missing one stops here with its package name.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

macro(bv_require found what package)
  if(NOT ${found})
    message(FATAL_ERROR "${what} was not found. Install the Debian package '${package}' "
                        "(scripts/setup.sh does it for you).")
  endif()
endmacro()

find_package(glm CONFIG QUIET)
bv_require(glm_FOUND "glm" "libglm-dev")
find_package(SDL2 CONFIG QUIET)
bv_require(SDL2_FOUND "SDL2" "libsdl2-dev")
# SDL's headers, and engine/sdl in place of the library: it loads libSDL2 when it is first
# called (see engine/sdl/SdlLibrary.h).
add_library(bv_sdl2 INTERFACE)
target_include_directories(bv_sdl2 INTERFACE $<TARGET_PROPERTY:SDL2::SDL2,INTERFACE_INCLUDE_DIRECTORIES>)
target_link_libraries(bv_sdl2 INTERFACE engine_sdl)
find_package(SQLite3 QUIET)
bv_require(SQLite3_FOUND "SQLite" "libsqlite3-dev")
find_package(CURL QUIET)
bv_require(CURL_FOUND "libcurl" "libcurl4-openssl-dev")
find_package(nlohmann_json 3 QUIET)
bv_require(nlohmann_json_FOUND "nlohmann/json" "nlohmann-json3-dev")
set(OpenGL_GL_PREFERENCE GLVND)
find_package(OpenGL QUIET COMPONENTS OpenGL EGL)
bv_require(OpenGL_FOUND "OpenGL" "libgl-dev libegl-dev")

pkg_check_modules(BV_BULLET QUIET IMPORTED_TARGET bullet)
bv_require(BV_BULLET_FOUND "Bullet" "libbullet-dev")
add_library(bv_bullet INTERFACE)
target_link_libraries(bv_bullet INTERFACE PkgConfig::BV_BULLET)

pkg_check_modules(BV_STB QUIET IMPORTED_TARGET stb)
bv_require(BV_STB_FOUND "stb" "libstb-dev")
add_library(bv_stb INTERFACE)
target_link_libraries(bv_stb INTERFACE PkgConfig::BV_STB)

pkg_check_modules(BV_IMGUI QUIET IMPORTED_TARGET imgui)
bv_require(BV_IMGUI_FOUND "Dear ImGui" "libimgui-dev")
add_library(bv_imgui INTERFACE)
target_link_libraries(bv_imgui INTERFACE PkgConfig::BV_IMGUI bv_stb bv_sdl2 OpenGL::GL)

find_path(BV_RECAST_INCLUDE Recast.h PATH_SUFFIXES recastnavigation)
find_library(BV_RECAST_LIB Recast)
find_library(BV_DETOUR_LIB Detour)
find_library(BV_DETOURCROWD_LIB DetourCrowd)
if(NOT BV_RECAST_INCLUDE OR NOT BV_RECAST_LIB OR NOT BV_DETOUR_LIB)
  message(FATAL_ERROR "Recast/Detour was not found. Install the Debian package 'librecast-dev'.")
endif()
add_library(bv_recast INTERFACE)
target_include_directories(bv_recast INTERFACE ${BV_RECAST_INCLUDE})
target_link_libraries(bv_recast INTERFACE ${BV_DETOURCROWD_LIB} ${BV_DETOUR_LIB} ${BV_RECAST_LIB})

find_package(GTest QUIET)
find_package(benchmark QUIET)
