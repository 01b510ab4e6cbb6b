# farshot_layer(NAME [DEPS ...]): a static library of every .cpp in the calling folder.
function(farshot_layer name)
  cmake_parse_arguments(L "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${L_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${L_DEPS})
  endif()
endfunction()

# farshot_tests(NAME DEPS ...): one GoogleTest executable of every .cpp in the calling folder.
function(farshot_tests name)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${T_DEPS} farshot_test_support GTest::gtest GTest::gtest_main)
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
