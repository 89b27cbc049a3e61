# What one preset takes from another's build: each input a cache variable with the path the
# Makefile's order gives it, checked when the preset is configured. The presets' folders and
# what one takes from another are written here only; the graph runs one way: native and win32
# first, web after them, mingw-programs last.
set(LENSFLARE_BUILDS ${PROJECT_SOURCE_DIR}/build)
set(LENSFLARE_NATIVE_BUILD ${LENSFLARE_BUILDS}/native CACHE PATH "The native preset's build")
# The DLL that ships: the win32 preset writes it here, and every consumer (the page, the Wine
# and Direct3D 9 tests, the kit) takes it from here; make copies it to dist/.
set(LENSFLARE_SHIPPED_DLL_BUILT ${LENSFLARE_BUILDS}/win32/dist/${LENSFLARE_MODULE_FILE_NAME})
set(LENSFLARE_CUSTOM_DLL_BUILT ${LENSFLARE_BUILDS}/win32/custom-elements/${LENSFLARE_MODULE_FILE_NAME})
set(LENSFLARE_CL_DLL_BUILT ${LENSFLARE_BUILDS}/win32-cl/dist/${LENSFLARE_MODULE_FILE_NAME})
set(LENSFLARE_CL_CUSTOM_DLL_BUILT ${LENSFLARE_BUILDS}/win32-cl/custom-elements/${LENSFLARE_MODULE_FILE_NAME})
set(LENSFLARE_DESIGNER_PAGE_BUILT ${LENSFLARE_BUILDS}/web/dist/lensflare-designer.html)

# lensflare_built_input(VARIABLE DEFAULT DOC BUILD): VARIABLE names a file another preset builds;
# configuring stops, naming BUILD, while it is not there.
function(lensflare_built_input variable default doc build)
    set(${variable} ${default} CACHE FILEPATH "${doc}")
    if(NOT EXISTS ${${variable}})
        message(FATAL_ERROR "${variable}: ${${variable}} is not built yet; build ${build} first, or set "
                            "-D${variable}=PATH")
    endif()
endfunction()
