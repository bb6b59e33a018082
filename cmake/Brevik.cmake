# Build settings shared by every target of the tree.

set(BREVIK_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wold-style-cast
    -Wcast-align -Woverloaded-virtual -Wformat=2)
if(BREVIK_WERROR)
  list(APPEND BREVIK_WARNINGS -Werror)
endif()

if(BREVIK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# The fuzzing build (scripts/fuzz.sh, with clang): every unit is instrumented
# for libFuzzer; the sanitizers' runtime is shared, so that the libraries and
# plug-ins loaded at run time find it.
option(BREVIK_FUZZ "Build the fuzz targets with libFuzzer (clang)" OFF)
if(BREVIK_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-runtime-dir OUTPUT_VARIABLE BREVIK_SANITIZER_RUNTIME_DIR
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  add_link_options(-fsanitize=address,undefined -shared-libsan "-Wl,-rpath,${BREVIK_SANITIZER_RUNTIME_DIR}")
endif()

# Compile options of the system's own code and of our stand-ins alike.
function(brevik_target_defaults target)
  target_compile_options(${target} PRIVATE ${BREVIK_WARNINGS})
  target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS)
endfunction()

# A unit test executable registered with CTest. Each test gets its own data root.
function(brevik_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  brevik_target_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests"
    BUILD_RPATH "${BREVIK_STAGE_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT
    "BREVIK_DATA_ROOT=${CMAKE_BINARY_DIR}/testroot/${name};BREVIK_STAGE_DIR=${BREVIK_STAGE_DIR};QT_QPA_PLATFORM=offscreen")
  # Pictures that tests save for a person to look at.
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "BREVIK_TEST_OUTPUT=${CMAKE_BINARY_DIR}/test-output")
  if(BREVIK_SANITIZE)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp")
  endif()
endfunction()

# A benchmark: built with everything, run by hand (never by CTest), from the
# one folder build/<kind>/bench/; it runs against the staged installation.
function(brevik_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  brevik_target_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  # The one main and the figures' form every benchmark shares (BenchSupport/).
  target_link_libraries(${name} PRIVATE BrevikBenchSupport)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench"
    BUILD_RPATH "${BREVIK_STAGE_DIR}")
endfunction()

# One deliverable: a plug-in library exporting only the names in its export list.
function(brevik_deliverable name)
  cmake_parse_arguments(ARG "" "OUTPUT_DIRECTORY" "SOURCES;LIBS;EXPORTS" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES})
  if(ARG_OUTPUT_DIRECTORY)
    set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY "${ARG_OUTPUT_DIRECTORY}")
  endif()
  brevik_target_defaults(${name})
  set_target_properties(${name} PROPERTIES PREFIX "" CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON BUILD_RPATH "${BREVIK_STAGE_DIR}")
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${name}.exports.map")
  set(globals "")
  foreach(sym IN LISTS BREVIK_PLUGIN_ENTRY_POINTS ARG_EXPORTS)
    string(APPEND globals "    ${sym};\n")
  endforeach()
  file(WRITE "${script}" "{\n  global:\n${globals}  local:\n    *;\n};\n")
  target_link_options(${name} PRIVATE "-Wl,--version-script=${script}" -Wl,--no-undefined)
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS "${script}")
  target_link_libraries(${name} PRIVATE BrevikFramework ${ARG_LIBS})
endfunction()

set(BREVIK_PLUGIN_ENTRY_POINTS
  GetServiceClass_50F165E61988
  SetAppHandle_50F165E61988
  SetServiceFactory_50F165E61988
  ServicesInit_50F165E61988
  ServicesFinal_50F165E61988)

# Pictures compiled into a library as resources of one type ("PNG", "BITMAP"),
# found by their file names without extension, in upper case.
function(brevik_add_resources target)
  cmake_parse_arguments(ARG "" "TYPE" "FILES" ${ARGN})
  string(TOUPPER "${ARG_TYPE}" type)
  set(files "")
  foreach(file IN LISTS ARG_FILES)
    get_filename_component(stem "${file}" NAME_WE)
    string(TOUPPER "${stem}" alias)
    set_source_files_properties("${file}" PROPERTIES QT_RESOURCE_ALIAS "${alias}")
    list(APPEND files "${file}")
  endforeach()
  qt_add_resources(${target} "${target}_${type}" PREFIX "/resources/${type}" FILES ${files})
endfunction()
