# The facts of host/dll_contract.json, read once: LENSFLARE_MODULE_FILE_NAME,
# LENSFLARE_FACTORY_NAME, LENSFLARE_ELEMENT_TABLE_SECTION and the rest as CMake variables, and
# dll_contract.h, which every target of the build finds on its include path.
set(LENSFLARE_DLL_CONTRACT ${PROJECT_SOURCE_DIR}/host/dll_contract.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${LENSFLARE_DLL_CONTRACT})
file(READ ${LENSFLARE_DLL_CONTRACT} contract)
string(JSON LENSFLARE_MODULE_FILE_NAME GET "${contract}" moduleFileName)
string(JSON LENSFLARE_FACTORY_NAME GET "${contract}" factoryName)
string(JSON LENSFLARE_ELEMENT_TABLE_SECTION GET "${contract}" elementTableSection)
string(JSON LENSFLARE_ELEMENT_TABLE_ROWS GET "${contract}" elementTableRows)
string(JSON LENSFLARE_ELEMENT_ROW_BYTES GET "${contract}" elementRowBytes)
string(JSON LENSFLARE_FLARE_TEXTURE_COUNT GET "${contract}" flareTextureCount)
string(JSON LENSFLARE_TEXTURE_NAME_FORMAT GET "${contract}" textureNameFormat)
string(JSON LENSFLARE_LARGEST_CHANNEL GET "${contract}" largestChannel)
get_filename_component(LENSFLARE_MODULE_NAME ${LENSFLARE_MODULE_FILE_NAME} NAME_WE)
set(LENSFLARE_GENERATED ${CMAKE_BINARY_DIR}/generated)
configure_file(${PROJECT_SOURCE_DIR}/host/dll_contract.h.in ${LENSFLARE_GENERATED}/dll_contract.h @ONLY)
include_directories(${LENSFLARE_GENERATED})
