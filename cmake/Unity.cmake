# Unity batches (QUARN_CI_BUILD only; docs/build-times.md has the figures). In the CI build most of a file's
# compile time is parsing the headers it includes, the same headers in every file of a folder: a unity batch
# compiles several files of one target as one translation unit, so the headers are parsed once a batch. A batch
# of 8 test files costs about a quarter of the 8 files compiled apart.
#
# A target opts in with quarn_unity() in its folder's CMakeLists.txt, once its files compile together: files of
# one batch share one translation unit, so helpers in anonymous namespaces or with internal linkage need names of
# their own across the target's files, and a `using namespace` or a macro of one file reaches the files after it.
# A file that cannot share a batch (for now) stays apart with SKIP. Developer trees, the sanitizer trees and the
# fuzz build compile every file apart as before (a file's errors and warnings point at the file, and ccache and
# incremental builds keep their unit); QUARN_UNITY_BATCH_SIZE=0 turns the batches off in a CI tree too.
#
# The batches work with the precompiled headers (cmake/Precompiled.cmake): CMake includes a target's own or reused
# header at the top of each batch as it does for a single file.

set(QUARN_UNITY_BATCH_SIZE 8 CACHE STRING "Files per unity batch in the CI build (QUARN_CI_BUILD); 0 builds every file apart")

# quarn_unity_enabled(<out var>): whether this tree builds unity batches.
function(quarn_unity_enabled out)
    if(QUARN_CI_BUILD AND NOT QUARN_SANITIZER AND NOT QUARN_FUZZ AND QUARN_UNITY_BATCH_SIZE GREATER 0)
        set(${out} TRUE PARENT_SCOPE)
    else()
        set(${out} FALSE PARENT_SCOPE)
    endif()
endfunction()

# GCC warns of a class whose field has a type from an anonymous namespace when the class is defined outside the
# main file, meaning in a header that other files may include twice. In a batch every file is "outside the main
# file", so a class of a .cpp file with such a field (an Impl of its own) is reported falsely; developer trees
# keep the warning for the headers.
quarn_unity_enabled(QUARN_UNITY_ENABLED)
if(QUARN_UNITY_ENABLED)
    list(APPEND QUARN_WARNINGS -Wno-subobject-linkage)
endif()

# quarn_unity(<target>... [SKIP <files>...])
# Builds the targets' files in unity batches in the CI build. SKIP names files (relative to the calling folder, or
# absolute) that keep compiling apart: files whose helpers still collide with a neighbour's, or files another
# change is reworking.
function(quarn_unity)
    cmake_parse_arguments(ARG "" "" "SKIP" ${ARGN})
    quarn_unity_enabled(enabled)
    if(NOT enabled)
        return()
    endif()
    foreach(target IN LISTS ARG_UNPARSED_ARGUMENTS)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH
            UNITY_BUILD_BATCH_SIZE ${QUARN_UNITY_BATCH_SIZE})
        if(ARG_SKIP)
            set_source_files_properties(${ARG_SKIP} TARGET_DIRECTORY ${target}
                PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        endif()
    endforeach()
endfunction()
