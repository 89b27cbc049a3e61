# WebAssembly: the module with the page's host, for the flare designer and its tests.

set(web_module_sources
    ${LENSFLARE_MODULE_SOURCES}
    platform/web/heap_web.cpp
    platform/format_portable.cpp
    platform/freestanding/memory_functions.cpp
    tools/designer/host/web_host.cpp
    tools/designer/host/web_exports.cpp
)
# No entry point: the page calls the exports. Every object lies above the lowest 64 KiB, where a
# Windows process maps nothing and the module takes no address as a light block.
set(web_link_options -Wl,--no-entry -Wl,--global-base=65536)

# The page's module also makes the flare's textures, with the native tools' code for them and
# for their PNG files (stb_image_write, over the few C headers it needs).
set(web_texture_sources
    tools/lib/texture_recipe/texture_maths.cpp
    tools/lib/texture_recipe/texture_recipe.cpp
    tools/lib/texture_recipe/recipe_text.cpp
    tools/designer/host/texture_exports.cpp
    tools/designer/host/png_file.cpp
)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/stb-include)
file(CREATE_LINK /usr/include/stb ${CMAKE_BINARY_DIR}/stb-include/stb SYMBOLIC)
set_source_files_properties(tools/designer/host/png_file.cpp PROPERTIES
    INCLUDE_DIRECTORIES "${PROJECT_SOURCE_DIR}/tools/designer/host/c_headers;${CMAKE_BINARY_DIR}/stb-include"
    COMPILE_OPTIONS "-Wno-old-style-cast;-Wno-sign-conversion;-Wno-missing-field-initializers;-Wno-conversion;-Wno-implicit-int-conversion;-Wno-shorten-64-to-32;-Wno-double-promotion;-Wno-unused-function;-Wno-unused-but-set-variable;-Wno-sign-compare;-Wno-shadow;-Wno-implicit-fallthrough;-ferror-limit=0")
add_executable(lensflare_web ${web_module_sources} ${web_texture_sources})
target_include_directories(lensflare_web PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_options(lensflare_web PRIVATE ${LENSFLARE_COMMON_FLAGS} ${LENSFLARE_MODULE_WARNINGS})
target_link_options(lensflare_web PRIVATE ${web_link_options} -Wl,--strip-all)
set_target_properties(lensflare_web PROPERTIES OUTPUT_NAME lensflare SUFFIX .wasm)
lensflare_element_table(lensflare_web ${LENSFLARE_ELEMENTS_FILE})

# The same module with the floor of its frame beside it, for `make bench`; its function names
# kept, so that a profile names them.
add_executable(lensflare_web_floor ${web_module_sources} tools/bench/web/floor_exports.cpp)
target_include_directories(lensflare_web_floor PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_options(lensflare_web_floor PRIVATE ${LENSFLARE_COMMON_FLAGS} ${LENSFLARE_MODULE_WARNINGS})
target_link_options(lensflare_web_floor PRIVATE ${web_link_options})
set_target_properties(lensflare_web_floor PROPERTIES OUTPUT_NAME lensflare-floor SUFFIX .wasm
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
lensflare_element_table(lensflare_web_floor ${LENSFLARE_ELEMENTS_FILE})

# The designer page: the module, the textures and the shipped DLL inlined into one file. It
# takes the DLL of the win32 preset and the textures from the native preview, built first.
find_program(LENSFLARE_NODE node REQUIRED)
lensflare_built_input(LENSFLARE_SHIPPED_DLL ${LENSFLARE_SHIPPED_DLL_BUILT}
    "The DLL the page bakes its table into" "the win32 preset (make dll)")
lensflare_built_input(LENSFLARE_NATIVE_PREVIEW ${LENSFLARE_NATIVE_BUILD}/tools/preview/preview
    "The native preview, which writes the textures the page holds" "the native preset (make native)")
set(designer_dir ${PROJECT_SOURCE_DIR}/tools/designer)
file(GLOB designer_sources CONFIGURE_DEPENDS ${designer_dir}/*.js ${designer_dir}/*/*.js ${designer_dir}/*.html)
set(LENSFLARE_DESIGNER_PAGE ${CMAKE_BINARY_DIR}/dist/lensflare-designer.html)
# The same page started from the tests' entry, which puts the test hooks on `window.designer`.
set(LENSFLARE_DESIGNER_TEST_PAGE ${CMAKE_BINARY_DIR}/test/lensflare-designer-test.html)
# The C++ headers that declare the Direct3D numbers the page's renderer and world use.
set(direct3d_headers ${PROJECT_SOURCE_DIR}/host/renderer.h ${PROJECT_SOURCE_DIR}/tools/lib/preview_world/scene_renderer.h)
list(TRANSFORM direct3d_headers PREPEND "--direct3d;" OUTPUT_VARIABLE direct3d_options)
set(page_options --wasm $<TARGET_FILE:lensflare_web> --dll ${LENSFLARE_SHIPPED_DLL}
    --textures ${CMAKE_BINARY_DIR}/textures --starter ${PROJECT_SOURCE_DIR}/flare/flare_elements.txt
    --version ${PROJECT_VERSION} ${direct3d_options})
add_custom_command(OUTPUT ${LENSFLARE_DESIGNER_PAGE} ${LENSFLARE_DESIGNER_TEST_PAGE}
    COMMAND ${LENSFLARE_NATIVE_PREVIEW} --write-textures ${CMAKE_BINARY_DIR}/textures
    COMMAND ${LENSFLARE_NODE} ${designer_dir}/page_build/make-page.js --entry ${designer_dir}/designer.js
            ${page_options} --out ${LENSFLARE_DESIGNER_PAGE}
    COMMAND ${LENSFLARE_NODE} ${designer_dir}/page_build/make-page.js --entry ${designer_dir}/test/test_page.js
            ${page_options} --out ${LENSFLARE_DESIGNER_TEST_PAGE}
    DEPENDS lensflare_web ${designer_sources} ${LENSFLARE_DLL_CONTRACT} ${LENSFLARE_SHIPPED_DLL} ${LENSFLARE_NATIVE_PREVIEW}
            ${PROJECT_SOURCE_DIR}/flare/flare_elements.txt ${direct3d_headers}
    COMMENT "The designer page, ${LENSFLARE_DESIGNER_PAGE}, and the tests' ${LENSFLARE_DESIGNER_TEST_PAGE}"
    VERBATIM)
add_custom_target(designer ALL DEPENDS ${LENSFLARE_DESIGNER_PAGE} ${LENSFLARE_DESIGNER_TEST_PAGE})

add_subdirectory(tests/web)
