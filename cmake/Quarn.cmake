# Helpers shared by every folder's CMakeLists.txt.

set(QUARN_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
if(QUARN_WERROR)
    list(APPEND QUARN_WARNINGS -Werror)
endif()

string(TOLOWER "${QUARN_SANITIZE}" QUARN_SANITIZER)
if(QUARN_SANITIZER STREQUAL "thread")
    # ThreadSanitizer: data races and lock-order inversions. CTest runs the tests with the project's
    # suppressions (tools/tsan.supp, which may name reports inside system libraries only).
    set(QUARN_SANITIZER thread)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
    set(QUARN_TEST_ENVIRONMENT
        "TSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tools/tsan.supp second_deadlock_stack=1")
elseif(QUARN_SANITIZER MATCHES "^(address|on|yes|true|y|1)$")
    set(QUARN_SANITIZER address)
    # g++ 12 reports false -Wrestrict overlaps inside std::string once the sanitizers' checks are inlined.
    list(APPEND QUARN_WARNINGS -Wno-restrict)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
elseif(QUARN_SANITIZE)
    message(FATAL_ERROR "QUARN_SANITIZE=${QUARN_SANITIZE}: use OFF, ON (or address) or thread")
else()
    set(QUARN_SANITIZER "")
endif()

# clang before 19 leaves sized deallocation off unless asked: the block records' class-sized operator delete
# (fbd/blocks) needs it.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fsized-deallocation>)
endif()

if(QUARN_FUZZ)
    # Every library and program is built with the fuzzer's coverage hooks and both sanitizers, so a fault in a
    # library a fuzz target calls is seen and guides the fuzzer; undefined behaviour aborts like a crash. Only
    # the fuzz targets link libFuzzer itself (tests/fuzz).
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "QUARN_FUZZ needs clang: CC=clang CXX=clang++ cmake -DQUARN_FUZZ=ON ... (tools/fuzz.sh)")
    endif()
    if(QUARN_SANITIZE)
        message(FATAL_ERROR "QUARN_FUZZ brings its own sanitizers: leave QUARN_SANITIZE off")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

# QUARN_CI_BUILD: the build CI makes of a clean clone (test.sh turns it on in a tree it configures first). It
# leaves out what only a developer at a debugger needs, for build time: no debug information in the optimised
# build (line tables only, -g1, in the sanitizer builds, for their reports); the test programs' own files
# unoptimised (-O0: what they test, the libraries, stays -O2), with a precompiled header (GoogleTest, the standard
# headers and the folder's support headers) where a test folder names its heavy support headers; lld where it is
# installed. Developer trees keep full debug information and no precompiled headers (so ccache needs no extra
# settings there); both build the same sources with the same warnings. Targets that opt in (quarn_unity(),
# cmake/Unity.cmake) compile in unity batches. docs/build-times.md has the figures.
option(QUARN_CI_BUILD "Build as CI does: no debug information, test files -O0 with precompiled headers, unity batches, lld" OFF)
if(QUARN_CI_BUILD)
    foreach(lang C CXX)
        set(CMAKE_${lang}_FLAGS_RELWITHDEBINFO "-O2 -DNDEBUG")
        set(CMAKE_${lang}_FLAGS_DEBUG "-g1")
    endforeach()
    include(CheckLinkerFlag)
    check_linker_flag(CXX -fuse-ld=lld QUARN_HAVE_LLD)
    if(QUARN_HAVE_LLD)
        add_link_options(-fuse-ld=lld)
    endif()
endif()

# quarn_library(<target> [DEPS <targets>...])
# A static library of every .cpp in the calling folder; the project root is the include root, so headers are
# included as "platform/core/String.h".
function(quarn_library target)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    if(sources)
        add_library(${target} STATIC ${sources} ${headers})
        target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
        target_compile_options(${target} PRIVATE ${QUARN_WARNINGS})
        target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    else()
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${target} INTERFACE ${ARG_DEPS})
    endif()
endfunction()

# quarn_program(<target> <output name> SOURCES <files>... [DEPS <targets>...])
# A program in the program folder, beside its resource packs and data files; the target "programs" (what
# ./start.sh builds) includes it.
function(quarn_program target output)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${target} ${ARG_SOURCES})
    add_dependencies(programs ${target})
    set_target_properties(${target} PROPERTIES OUTPUT_NAME "${output}" RUNTIME_OUTPUT_DIRECTORY ${QUARN_BIN_DIR})
    target_compile_options(${target} PRIVATE ${QUARN_WARNINGS})
    target_link_libraries(${target} PRIVATE ${ARG_DEPS})
endfunction()

# quarn_test_compile_settings(<target>): how a test program's files compile (also the shared precompiled header's
# for the tests, which must match it): the warnings, the include root, where the tests find the program folder, the
# source tree and their artefact folder; with QUARN_CI_BUILD unoptimised.
function(quarn_test_compile_settings target)
    target_compile_options(${target} PRIVATE ${QUARN_WARNINGS})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_definitions(${target} PRIVATE
        QUARN_BIN_DIR="${QUARN_BIN_DIR}"
        QUARN_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        QUARN_ARTEFACT_DIR="${CMAKE_BINARY_DIR}/artefacts")
    if(QUARN_CI_BUILD)
        target_compile_options(${target} PRIVATE -O0)
    endif()
endfunction()

# quarn_test(<target> [DEPS <targets>...] [PCH <headers of the folder>...])
# One GoogleTest executable from every .cpp of the calling tests folder, run by CTest. PCH names the folder's
# support headers most of its files include; with QUARN_CI_BUILD they make the program's precompiled header. Tests
# find the program folder and the source tree through QUARN_BIN_DIR and QUARN_SOURCE_DIR, and write artefacts under
# the build tree (QUARN_ARTEFACT_DIR).
function(quarn_test target)
    cmake_parse_arguments(ARG "" "" "DEPS;PCH" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "/bench_[^/]*\\.cpp$")
    if(NOT sources)
        return()
    endif()
    add_executable(${target} ${sources})
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads
        quarn_test_watchdog)
    quarn_test_compile_settings(${target})
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/artefacts)
    if(QUARN_CI_BUILD)
        # A folder's own precompiled header (its support headers) pays where many files include heavy headers
        # (the shell's and the view's); the other test programs share GoogleTest's (cmake/Precompiled.cmake).
        if(ARG_PCH)
            list(TRANSFORM ARG_PCH PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/")
            target_precompile_headers(${target} PRIVATE <gtest/gtest.h> <algorithm> <cstring>
                <filesystem> <functional> <map> <memory> <string> <vector> ${ARG_PCH})
        endif()
    endif()
    add_test(NAME ${target} COMMAND ${target} --gtest_brief=1)
    # A sanitizer build runs the same tests several times slower (test_fbd_app about 340-510 s under
    # AddressSanitizer on a loaded machine): its programs get three times the time. One test that runs past half
    # of it is reported by its program's watchdog (tests/support/TestWatchdog.cpp) before CTest kills it.
    if(QUARN_SANITIZER)
        set_tests_properties(${target} PROPERTIES TIMEOUT 1800)
        set(environment QUARN_TEST_WATCHDOG_SECONDS=900)
    else()
        set_tests_properties(${target} PROPERTIES TIMEOUT 600)
        set(environment QUARN_TEST_WATCHDOG_SECONDS=300)
    endif()
    if(QUARN_TEST_ENVIRONMENT)
        list(APPEND environment "${QUARN_TEST_ENVIRONMENT}")
    endif()
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "${environment}")
endfunction()

# quarn_benchmark(<target> <source> [DEPS <targets>...])
# A Google Benchmark program, built into <build>/benchmarks with the project; tools/bench-report.sh runs those
# with speed goals after the tests (docs/benchmarks.md), the rest run by hand.
function(quarn_benchmark target source)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    if(NOT QUARN_BENCHMARKS)
        return()
    endif()
    add_executable(${target} ${source})
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/benchmarks)
    target_compile_options(${target} PRIVATE ${QUARN_WARNINGS})
    target_link_libraries(${target} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_definitions(${target} PRIVATE QUARN_BIN_DIR="${QUARN_BIN_DIR}"
        QUARN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()

# Resource packs: quarn_resource_pack().
include(${CMAKE_CURRENT_LIST_DIR}/Resources.cmake)

# The CI build's precompiled header shared by the libraries and programs.
include(${CMAKE_CURRENT_LIST_DIR}/Precompiled.cmake)

# The CI build's unity batches: quarn_unity().
include(${CMAKE_CURRENT_LIST_DIR}/Unity.cmake)
