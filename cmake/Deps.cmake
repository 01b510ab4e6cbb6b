# Imported targets for the Debian packages underneath the engine.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

find_package(SDL2 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(OpenAL REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

# Bullet: its CMake config file is broken, pkg-config is not. Float precision only.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)

# Recast/Detour ship neither CMake nor pkg-config files.
find_path(RECAST_INCLUDE_DIR recastnavigation/Recast.h REQUIRED)
foreach(lib Recast Detour DetourCrowd)
  find_library(${lib}_LIBRARY ${lib} REQUIRED)
endforeach()
add_library(recast_all INTERFACE)
target_include_directories(recast_all INTERFACE ${RECAST_INCLUDE_DIR}/recastnavigation)
target_link_libraries(recast_all INTERFACE ${Recast_LIBRARY} ${Detour_LIBRARY} ${DetourCrowd_LIBRARY})

find_path(GLES3_INCLUDE_DIR GLES3/gl3.h REQUIRED)
find_library(GLESv2_LIBRARY GLESv2 REQUIRED)
find_library(EGL_LIBRARY EGL REQUIRED)
add_library(gles3 INTERFACE)
target_include_directories(gles3 INTERFACE ${GLES3_INCLUDE_DIR})
target_link_libraries(gles3 INTERFACE ${GLESv2_LIBRARY} ${EGL_LIBRARY})

find_path(GLM_INCLUDE_DIR glm/glm.hpp REQUIRED)
add_library(glm_headers INTERFACE)
target_include_directories(glm_headers INTERFACE ${GLM_INCLUDE_DIR})
target_compile_definitions(glm_headers INTERFACE GLM_FORCE_SILENT_WARNINGS GLM_ENABLE_EXPERIMENTAL)
