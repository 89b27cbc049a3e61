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
    platform/native/heap_native.cpp
    platform/native/format_native.cpp
)
target_include_directories(lensflare_native PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_options(lensflare_native PRIVATE ${LENSFLARE_COMMON_FLAGS} ${LENSFLARE_MODULE_WARNINGS})
target_compile_options(lensflare_native PUBLIC -msse2 -mfpmath=sse -ffp-contract=off)
target_link_libraries(lensflare_native PUBLIC m)
lensflare_element_table(lensflare_native ${LENSFLARE_ELEMENTS_FILE})

set(GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest and GoogleMock sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

add_subdirectory(tools/elements)
add_subdirectory(tools/host_doubles)
add_subdirectory(tests)
add_subdirectory(tools/entity_calls)
add_subdirectory(tools/hostsim)
add_subdirectory(tests/scenes)
add_subdirectory(tests/reference)
add_subdirectory(tools/scene)
add_subdirectory(tools/preview)
add_subdirectory(tests/preview)
add_subdirectory(tests/d3d9)
add_subdirectory(tests/fuzz)
if(NOT LENSFLARE_SANITIZE)
    add_subdirectory(tools/bench)
endif()
