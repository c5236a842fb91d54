# Precompiled headers shared between targets (QUARN_CI_BUILD only; docs/build-times.md has the figures). Most of a
# file's compile time in the CI build is parsing headers: a library file spends 2-3 s on the standard headers and
# the platform layer's (platform/ui/Ui.h and what it includes), a test file 3-4 s on GoogleTest's, while the file's
# own code takes a second or two. Two headers are built once each and reused (REUSE_FROM) by every target that
# compiles with exactly the same settings: quarn_pch_platform (the standard and the platform layer's headers) by
# the libraries and programs, quarn_pch_test (GoogleTest's) by the test programs without a header of their own.
# Measured file by file, with and without, on the same files in one run: library files 18 % less CPU, test files
# 14 % less. Larger headers (the platform layer's in the tests' too, gmock) load slower than they parse.
#
# Which targets share them is decided after every folder has added its targets (a call deferred to the end of the
# top CMakeLists.txt), by comparing each target's settings with the hosts': a target with compile options,
# definitions or flags of its own, C sources, or a precompiled header of its own keeps compiling as before, since
# GCC refuses a precompiled header made with other settings (-Winvalid-pch, an error with -Werror). The build tools
# are left out: their files include little of the platform layer, so loading the header costs more than it saves.
# Developer trees have no precompiled header, so ccache and incremental builds stay as they are; a CI tree with
# ccache gets the settings precompiled headers need (top CMakeLists.txt).

# The headers of the shared precompiled header: the standard headers the platform layer's headers use and the
# platform layer's one include of everything.
set(QUARN_SHARED_PCH_HEADERS
    <algorithm> <array> <cstdint> <cstring> <deque> <functional> <map> <memory> <mutex> <optional> <span>
    <string> <string_view> <utility> <vector>
    "${PROJECT_SOURCE_DIR}/platform/ui/Ui.h")

# Targets (by name, matched as regular expressions) that keep compiling without it, by measurement.
set(QUARN_SHARED_PCH_SKIP "^quarn_datagen" "^respack" "^quarn_toolbargen$" "^quarn_symbolgen$"
    "^quarn_launchergen$" "^quarn_panelgen$")

# quarn_shared_pch_targets(<out var> <dir>): every buildsystem target of <dir> and the folders below it.
function(quarn_shared_pch_targets out dir)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(sub IN LISTS subdirs)
        quarn_shared_pch_targets(below ${sub})
        list(APPEND targets ${below})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

# quarn_shared_pch_settings(<out var> <target>): what decides whether a precompiled header fits the target's
# compiles: its own and its folder's compile options, definitions and flags.
function(quarn_shared_pch_settings out target)
    get_target_property(dir ${target} SOURCE_DIR)
    set(settings "")
    foreach(prop COMPILE_OPTIONS COMPILE_DEFINITIONS COMPILE_FLAGS)
        get_target_property(value ${target} ${prop})
        get_property(dir_value DIRECTORY ${dir} PROPERTY ${prop})
        string(APPEND settings "${prop}=${value};${dir_value}|")
    endforeach()
    set(${out} "${settings}" PARENT_SCOPE)
endfunction()

# quarn_shared_pch_host(<host> <headers>...): the object library that builds a shared precompiled header.
function(quarn_shared_pch_host host)
    set(source ${CMAKE_BINARY_DIR}/${host}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// Builds a shared precompiled header (cmake/Precompiled.cmake).\n")
    add_library(${host} OBJECT ${source})
    target_precompile_headers(${host} PRIVATE ${ARGN})
endfunction()

# quarn_share_precompiled_headers(): makes the hosts and lets every fitting target reuse a header.
function(quarn_share_precompiled_headers)
    if(NOT QUARN_CI_BUILD OR NOT TARGET quarn_ui)
        return()
    endif()
    # The libraries and programs: the platform layer's headers, which include only the standard and the
    # system's headers besides their own.
    quarn_shared_pch_host(quarn_pch_platform ${QUARN_SHARED_PCH_HEADERS})
    target_compile_options(quarn_pch_platform PRIVATE ${QUARN_WARNINGS})
    target_include_directories(quarn_pch_platform PRIVATE ${PROJECT_SOURCE_DIR})
    # The test programs without a header of their own: GoogleTest's (a larger header with the platform layer's
    # too loads slower than it parses).
    quarn_shared_pch_host(quarn_pch_test <gtest/gtest.h>)
    target_link_libraries(quarn_pch_test PRIVATE GTest::gtest)
    quarn_test_compile_settings(quarn_pch_test)
    set(hosts quarn_pch_platform quarn_pch_test)
    foreach(host IN LISTS hosts)
        quarn_shared_pch_settings(settings_${host} ${host})
        set(shared_${host} 0)
    endforeach()

    quarn_shared_pch_targets(targets ${PROJECT_SOURCE_DIR})
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(NOT type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$" OR target IN_LIST hosts)
            continue()
        endif()
        set(skip FALSE)
        foreach(pattern IN LISTS QUARN_SHARED_PCH_SKIP)
            if(target MATCHES "${pattern}")
                set(skip TRUE)
            endif()
        endforeach()
        get_target_property(own_pch ${target} PRECOMPILE_HEADERS)
        get_target_property(reuse ${target} PRECOMPILE_HEADERS_REUSE_FROM)
        get_target_property(sources ${target} SOURCES)
        list(FILTER sources INCLUDE REGEX "\\.c$")
        if(skip OR own_pch OR reuse OR sources)
            continue()
        endif()
        quarn_shared_pch_settings(settings ${target})
        foreach(host IN LISTS hosts)
            if(settings STREQUAL settings_${host})
                target_precompile_headers(${target} REUSE_FROM ${host})
                math(EXPR shared_${host} "${shared_${host}} + 1")
                break()
            endif()
        endforeach()
    endforeach()
    message(STATUS "Shared precompiled headers: ${shared_quarn_pch_platform} libraries and programs, "
        "${shared_quarn_pch_test} test programs")
endfunction()

# Runs at the end of the top CMakeLists.txt, when every folder has added its targets.
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL quarn_share_precompiled_headers)
