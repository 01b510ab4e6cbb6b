# Every library sees headers only through a view: a folder in the build tree that holds links to the
# source folders it may include. An include of a folder outside the view does not compile, so the
# layering of engine/ and game/ is checked by the build itself.
#
# farshot_view(NAME FOLDERS...): makes the view NAME linking each source folder (engine, game/core,
# ...) and sets FARSHOT_VIEW to its path in the caller's scope.
function(farshot_view name)
  set(view "${CMAKE_BINARY_DIR}/include_views/${name}")
  foreach(folder ${ARGN})
    set(link "${view}/${folder}")
    get_filename_component(parent "${link}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    if(NOT IS_SYMLINK "${link}")
      file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${folder}" "${link}" SYMBOLIC)
    endif()
  endforeach()
  set(FARSHOT_VIEW "${view}" PARENT_SCOPE)
endfunction()

# farshot_library(NAME DIR VIEW [DEPS ...]): a static library of every .cpp under DIR, publishing
# the include view VIEW.
function(farshot_library name dir view)
  cmake_parse_arguments(L "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${view})
    target_link_libraries(${name} PUBLIC ${L_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${view})
    target_link_libraries(${name} INTERFACE ${L_DEPS})
  endif()
endfunction()

# farshot_layer(NAME [DEPS ...]): an engine layer, every .cpp in the calling folder; it sees engine/ only.
farshot_view(engine engine)
set(FARSHOT_ENGINE_VIEW "${FARSHOT_VIEW}")
function(farshot_layer name)
  farshot_library(${name} "${CMAKE_CURRENT_SOURCE_DIR}" "${FARSHOT_ENGINE_VIEW}" ${ARGN})
endfunction()

# farshot_tests(NAME DEPS ...): one GoogleTest executable of every .cpp in the calling folder.
function(farshot_tests name)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs} ${FARSHOT_SANITIZER_OBJECTS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${T_DEPS} engine_runtime farshot_test_support GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE FARSHOT_CONTENT_DIR="${FARSHOT_CONTENT_DIR}"
                                             FARSHOT_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
  include(GoogleTest)
  # Tests run headless: the offscreen video driver, OpenAL's null driver, two llvmpipe threads.
  # (A list in the ENVIRONMENT property of discovered tests keeps only its first entry, so the
  # variables are set through a launcher that every test command goes through.)
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
    "${CMAKE_COMMAND};-E;env;SDL_VIDEODRIVER=offscreen;ALSOFT_DRIVERS=null;LP_NUM_THREADS=2")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()
