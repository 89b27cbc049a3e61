# WebAssembly: the module with the page's host, for the flare designer and its tests.

add_executable(lensflare_web
    ${LENSFLARE_MODULE_SOURCES}
    platform/web/heap_web.cpp
    platform/format_portable.cpp
    platform/freestanding/memory_functions.cpp
    tools/designer/web_host.cpp
    tools/designer/web_exports.cpp
)
target_include_directories(lensflare_web PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_options(lensflare_web PRIVATE ${LENSFLARE_COMMON_FLAGS} ${LENSFLARE_MODULE_WARNINGS})
# No entry point: the page calls the exports. Every object lies above the lowest 64 KiB, where a
# Windows process maps nothing and the module takes no address as a light block.
target_link_options(lensflare_web PRIVATE -Wl,--no-entry -Wl,--global-base=65536 -Wl,--strip-all)
set_target_properties(lensflare_web PROPERTIES OUTPUT_NAME lensflare SUFFIX .wasm)
lensflare_element_table(lensflare_web ${LENSFLARE_ELEMENTS_FILE})
