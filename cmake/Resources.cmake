# quarn_resource_pack(<target> SOURCE_DIR <dir> OUTPUT <file name> [OUTPUT_DIR <dir>]
#                     [EXTRA_MANIFESTS <files>...] [DEPENDS <targets or files>...] [NOT_IN_PROGRAM_PACKS])
# Packs the resource library sources of <dir> (strings*.txt, dialog*.txt, dialogs/*.txt, menu*.txt, ...,
# with the BMP files they name) into one pack file, by default in the program folder ${QUARN_BIN_DIR}.
# EXTRA_MANIFESTS are source files generated at build time (e.g. a bitmaps-generated.txt beside generated
# BMPs); DEPENDS names the targets that generate them. Every pack target joins `resource_packs`, except a
# test's own pack (NOT_IN_PROGRAM_PACKS).
function(quarn_resource_pack target)
    cmake_parse_arguments(ARG "NOT_IN_PROGRAM_PACKS" "SOURCE_DIR;OUTPUT;OUTPUT_DIR" "EXTRA_MANIFESTS;DEPENDS" ${ARGN})
    if(NOT ARG_SOURCE_DIR OR NOT ARG_OUTPUT)
        message(FATAL_ERROR "quarn_resource_pack(${target}) needs SOURCE_DIR and OUTPUT")
    endif()
    if(NOT ARG_OUTPUT_DIR)
        set(ARG_OUTPUT_DIR ${QUARN_BIN_DIR})
    endif()
    get_filename_component(source_dir "${ARG_SOURCE_DIR}" ABSOLUTE)
    set(output "${ARG_OUTPUT_DIR}/${ARG_OUTPUT}")
    string(MAKE_C_IDENTIFIER "${ARG_OUTPUT}" depname)
    set(depfile "${CMAKE_CURRENT_BINARY_DIR}/${target}_${depname}.d")

    # Every file of the folder, so that adding, editing or removing a source or image re-packs; the
    # dependency file written by the packer adds the images named by generated manifests.
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${source_dir}/*")
    set(extra_args)
    foreach(manifest IN LISTS ARG_EXTRA_MANIFESTS)
        list(APPEND extra_args --extra "${manifest}")
    endforeach()

    add_custom_command(
        OUTPUT "${output}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${ARG_OUTPUT_DIR}"
        COMMAND respack --source "${source_dir}" --output "${output}" --depfile "${depfile}" ${extra_args}
        DEPENDS respack ${sources} ${ARG_EXTRA_MANIFESTS} ${ARG_DEPENDS}
        DEPFILE "${depfile}"
        COMMENT "Packing resources ${ARG_OUTPUT}"
        VERBATIM)
    add_custom_target(${target} DEPENDS "${output}")
    set_property(TARGET ${target} PROPERTY QUARN_PACK_FILE "${output}")

    if(NOT ARG_NOT_IN_PROGRAM_PACKS)
        if(NOT TARGET resource_packs)
            add_custom_target(resource_packs ALL)
        endif()
        add_dependencies(resource_packs ${target})
    endif()
endfunction()

# quarn_resource_manifest(<library> MANIFEST <file> [DEPENDS <targets>...])
# For generators in tools/ (configured before resources/): registers a manifest that a generator writes
# into the build tree, so the pack of <library> (fbd, lad, launcher, fbd-own, lad-own, launcher-own)
# takes its resources and waits for the generator targets.
function(quarn_resource_manifest library)
    cmake_parse_arguments(ARG "" "MANIFEST" "DEPENDS" ${ARGN})
    if(NOT ARG_MANIFEST)
        message(FATAL_ERROR "quarn_resource_manifest(${library}) needs MANIFEST")
    endif()
    set_property(GLOBAL APPEND PROPERTY QUARN_RESOURCE_MANIFESTS_${library} "${ARG_MANIFEST}")
    set_property(GLOBAL APPEND PROPERTY QUARN_RESOURCE_DEPENDS_${library} ${ARG_DEPENDS})
endfunction()
