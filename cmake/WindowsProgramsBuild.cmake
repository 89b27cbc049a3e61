# 32-bit Windows programs with mingw-w64 (a real C and C++ runtime), which load the DLL built
# by the win32 presets and call it only by table position; and the Wine tests that run them.

# Every DLL the Wine tests hold to the same traces: the main build's, and the one the
# MSVC-style compiler driver builds when it is there. One that is not built yet has no tests
# until the preset is configured again (make test builds both first); the programs need none.
lensflare_built_input(LENSFLARE_SHIPPED_DLL ${LENSFLARE_SHIPPED_DLL_BUILT} "The DLL that ships"
    "the win32 preset (make dll)")
set(LENSFLARE_DLLS "main=${LENSFLARE_SHIPPED_DLL};cl=${LENSFLARE_CL_DLL_BUILT}"
    CACHE STRING "NAME=PATH of each DLL the Wine tests run")
set(LENSFLARE_TESTED_DLLS)
foreach(entry ${LENSFLARE_DLLS})
    string(REGEX REPLACE "^[^=]*=" "" dll_path ${entry})
    if(EXISTS ${dll_path})
        list(APPEND LENSFLARE_TESTED_DLLS ${entry})
    else()
        message(STATUS "LENSFLARE_DLLS: ${dll_path} is not built yet (make dll dll-cl): no Wine tests for it")
    endif()
endforeach()
set(native "the native preset (make native)")
lensflare_built_input(LENSFLARE_NATIVE_HOSTSIM ${LENSFLARE_NATIVE_BUILD}/tools/hostsim/hostsim
    "The native build's host simulator, for the parity test" ${native})
lensflare_built_input(LENSFLARE_NATIVE_PREVIEW ${LENSFLARE_NATIVE_BUILD}/tools/preview/preview
    "The native build's preview, for the Direct3D 9 pictures' comparison" ${native})
lensflare_built_input(LENSFLARE_NATIVE_FLARETEXTURES ${LENSFLARE_NATIVE_BUILD}/tools/flaretextures/flaretextures
    "The native build's texture writer, for the full-disk check" ${native})
lensflare_built_input(LENSFLARE_NATIVE_FLARE_MOVED ${LENSFLARE_NATIVE_BUILD}/tests/d3d9/flare_moved
    "The native build's window screenshot check" ${native})
lensflare_built_input(LENSFLARE_NATIVE_STILLS_AGREE ${LENSFLARE_NATIVE_BUILD}/tests/d3d9/stills_agree
    "The native build's comparison of a window's still with the preview's" ${native})
lensflare_built_input(LENSFLARE_DESIGNER_PAGE ${LENSFLARE_DESIGNER_PAGE_BUILT}
    "The web build's designer page, for the kit" "the web preset (make designer)")
set(LENSFLARE_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
# The Direct3D 9 tests run in a few prefixes of their own, side by side: each test has its own
# X server and waits for its prefix's processes to end before that server goes, so the tests of
# one prefix run one at a time. Each prefix is made on its first use.
set(LENSFLARE_D3D9_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix-d3d9)
set(LENSFLARE_D3D9_PREFIXES 4)
# lensflare_d3d9_prefix(TEST): TEST runs in the next of the Direct3D 9 prefixes, in turn.
function(lensflare_d3d9_prefix test)
    get_property(given GLOBAL PROPERTY LENSFLARE_D3D9_TESTS_GIVEN)
    if(NOT given)
        set(given 0)
    endif()
    math(EXPR slot "${given} % ${LENSFLARE_D3D9_PREFIXES}")
    math(EXPR given "${given} + 1")
    set_property(GLOBAL PROPERTY LENSFLARE_D3D9_TESTS_GIVEN ${given})
    set_tests_properties(${test} PROPERTIES RESOURCE_LOCK d3d9-${slot}
        ENVIRONMENT WINEPREFIX=${LENSFLARE_D3D9_WINEPREFIX}-${slot})
endfunction()
set(LENSFLARE_WINE_RUN ${PROJECT_SOURCE_DIR}/tools/scripts/wine-run.sh)

enable_language(RC)
# The programs share the module's headers, and so its arithmetic: SSE2, never the x87.
add_compile_options(-msse2 -mfpmath=sse)
include(cmake/ElementTable.cmake)
# The module itself, compiled into the programs with the C library's heap and formatting: the
# reference that hostsim.exe holds a DLL with a table of its own to.
add_library(lensflare_reference STATIC
    ${LENSFLARE_MODULE_SOURCES}
    ${LENSFLARE_HOSTED_PLATFORM_SOURCES}
)
target_include_directories(lensflare_reference PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_options(lensflare_reference PRIVATE ${LENSFLARE_COMMON_FLAGS} ${LENSFLARE_MODULE_WARNINGS})
lensflare_element_table(lensflare_reference ${PROJECT_SOURCE_DIR}/flare/flare_elements.txt)

# The single-file image libraries from Debian's libstb-dev, without the rest of /usr/include.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/stb-include)
file(CREATE_LINK /usr/include/stb ${CMAKE_BINARY_DIR}/stb-include/stb SYMBOLIC)
include_directories(SYSTEM ${CMAKE_BINARY_DIR}/stb-include)
include(cmake/ToolLibraries.cmake)
add_subdirectory(tools/flarebake)
add_subdirectory(tools/flaretextures)
add_subdirectory(tools/hostsim)
add_subdirectory(tools/flareview)

# Each DLL's build also makes one with the test table, tests/elements/custom-flare.txt.
set(LENSFLARE_CUSTOM_ELEMENTS_DLLS
    "main=${LENSFLARE_CUSTOM_DLL_BUILT};cl=${LENSFLARE_CL_CUSTOM_DLL_BUILT}"
    CACHE STRING "NAME=PATH of the DLL that each DLL's build makes with tests/elements/custom-flare.txt")

# lensflare_wine_test(NAME LABELS COMMAND...): one test per DLL, named NAME.DLLNAME, with
# @DLL@ in the command standing for the DLL's path and @CUSTOM@ for the DLL its build makes
# with the test table.
function(lensflare_wine_test name labels)
    lensflare_wine_tests_in(${LENSFLARE_WINEPREFIX} "" ${name} "${labels}" ${ARGN})
endfunction()

# lensflare_d3d9_test(NAME COMMAND...): the same, labelled d3d9, under a virtual X server.
function(lensflare_d3d9_test name)
    lensflare_wine_tests_in(${LENSFLARE_D3D9_WINEPREFIX} d3d9 ${name} d3d9
        ${PROJECT_SOURCE_DIR}/tools/scripts/with-xvfb.sh ${ARGN})
endfunction()

function(lensflare_wine_tests_in prefix lock name labels)
    foreach(entry ${LENSFLARE_TESTED_DLLS})
        string(REPLACE "=" ";" pair ${entry})
        list(GET pair 0 dll_name)
        list(GET pair 1 dll_path)
        set(custom_path "")
        foreach(custom_entry ${LENSFLARE_CUSTOM_ELEMENTS_DLLS})
            string(REPLACE "=" ";" custom_pair ${custom_entry})
            list(GET custom_pair 0 custom_name)
            if(custom_name STREQUAL dll_name)
                list(GET custom_pair 1 custom_path)
            endif()
        endforeach()
        set(command)
        foreach(word ${ARGN})
            string(REPLACE "@DLL@" ${dll_path} word ${word})
            string(REPLACE "@CUSTOM@" "${custom_path}" word ${word})
            list(APPEND command ${word})
        endforeach()
        add_test(NAME ${name}.${dll_name} COMMAND ${command})
        set_tests_properties(${name}.${dll_name} PROPERTIES LABELS "wine;${labels}"
            ENVIRONMENT WINEPREFIX=${prefix})
        if(lock)
            lensflare_d3d9_prefix(${name}.${dll_name})
        endif()
    endforeach()
endfunction()

add_subdirectory(tests/wine)
add_subdirectory(tests/scenes)
add_subdirectory(tests/elements)
add_subdirectory(tests/parity)
add_subdirectory(tests/d3d9)
add_subdirectory(tests/dist)
add_subdirectory(tests/checker)
add_subdirectory(tests/flarebake)
add_subdirectory(tests/files)
