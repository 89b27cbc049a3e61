# Linux i386: the module as a static library, the unit tests and the tools.

option(LENSFLARE_SANITIZE "Build everything under AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(LENSFLARE_SANITIZE)
    set(sanitizers -fsanitize=address,undefined,float-cast-overflow,pointer-overflow -fno-sanitize-recover=all)
    add_compile_options(${sanitizers} -fno-omit-frame-pointer -g)
    add_link_options(${sanitizers})
    set_property(DIRECTORY APPEND PROPERTY LABELS sanitize)
endif()
add_library(lensflare_native STATIC
    ${LENSFLARE_MODULE_SOURCES}
    ${LENSFLARE_HOSTED_PLATFORM_SOURCES}
)
target_include_directories(lensflare_native PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_options(lensflare_native PRIVATE ${LENSFLARE_COMMON_FLAGS} ${LENSFLARE_MODULE_WARNINGS})
target_compile_options(lensflare_native PUBLIC -msse2 -mfpmath=sse -ffp-contract=off)
target_link_libraries(lensflare_native PUBLIC m)
lensflare_element_table(lensflare_native ${LENSFLARE_ELEMENTS_FILE})

# The frame-cost benchmarks alone, with the module compiled as the DLL is: its optimisation and
# SSE flags, and the DLL's own -ffreestanding -fno-exceptions -fno-rtti -fno-threadsafe-statics.
# Not -nostdlibinc: the native heap and name formatting take the C library's malloc. The
# benchmark programs are built without run-time type information too, since they derive from
# the module's classes, whose type information the module no longer emits.
option(LENSFLARE_BENCH_ONLY "Build only the module and the frame-cost benchmarks, with the DLL's flags" OFF)
if(LENSFLARE_BENCH_ONLY)
    set(dll_code_generation -ffreestanding -fno-exceptions -fno-rtti -fno-threadsafe-statics)
    target_compile_options(lensflare_native PRIVATE ${dll_code_generation})
    add_compile_options(-fno-rtti)
    add_subdirectory(tools/lib/host_doubles)
    add_subdirectory(tools/bench)
    return()
endif()

set(GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest and GoogleMock sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

include(cmake/ToolLibraries.cmake)
add_subdirectory(tests)
add_subdirectory(tools/flarebake)
add_subdirectory(tools/flaretextures)
add_subdirectory(tools/hostsim)
add_subdirectory(tests/scenes)
add_subdirectory(tests/hostsim)
add_subdirectory(tests/reference)
add_subdirectory(tools/preview)
add_subdirectory(tests/preview)
add_subdirectory(tests/texture_recipe)
add_subdirectory(tests/d3d9)
add_subdirectory(tests/fuzz)
if(NOT LENSFLARE_SANITIZE)
    add_subdirectory(tools/bench)
endif()
