# Linux i386: the module as a static library, the unit tests and the tools.
add_library(lensflare_native STATIC
    ${LENSFLARE_MODULE_SOURCES}
    platform/native/maths_native.cpp
    platform/native/heap_native.cpp
    platform/native/format_native.cpp
)
target_include_directories(lensflare_native PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_options(lensflare_native PRIVATE ${LENSFLARE_COMMON_FLAGS} ${LENSFLARE_WARNINGS})
target_compile_options(lensflare_native PUBLIC -msse2 -mfpmath=sse -ffp-contract=off)
target_link_libraries(lensflare_native PUBLIC m)

set(GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest and GoogleMock sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

add_subdirectory(tests)
add_subdirectory(tools/hostsim)
add_subdirectory(tests/scenes)
add_subdirectory(tools/preview)
add_subdirectory(tests/preview)
