# Helpers shared by the source, test, benchmark and fuzz folders.

# lexavo_library(NAME DEPS...) : a static library from every .cpp in the
# calling folder (not its subfolders).
function(lexavo_library name)
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER _src INCLUDE REGEX "\\.cpp$")
  if(NOT _src)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARGN})
    return()
  endif()
  add_library(${name} STATIC ${_src})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# lexavo_test(NAME LIBS...) : one GoogleTest program from every .cpp in the
# calling folder, run by ctest headless on a 1024x768, 96 dpi screen.
function(lexavo_test name)
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT _src)
    return()
  endif()
  add_executable(${name} ${_src})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE lexavo_testmain ${ARGN})
  # The test sources are expectations and fixtures: they build a good deal
  # faster unoptimised, and the libraries they test keep their optimisation.
  # (Unoptimised, g++ takes an expectation after an unbraced `if` for a
  # dangling `else`: GoogleTest's macros guard against that themselves.)
  target_compile_options(${name} PRIVATE -O0 -Wno-dangling-else)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${PROJECT_SOURCE_DIR}/tests/offscreen.json;LEXAVO_SOURCE_DIR=${PROJECT_SOURCE_DIR};LEXAVO_PROGRAM_DIR=${LEXAVO_PROGRAM_DIR};LEXAVO_TEST_OUTPUT=${CMAKE_BINARY_DIR}/test-output;QT_LOGGING_RULES=qt.qpa.*=false"
    TIMEOUT 900)
endfunction()
