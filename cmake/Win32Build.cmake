# 32-bit Windows: the shipping DLL, freestanding, in the Microsoft C++ ABI.

# Import libraries for exactly the system functions a program names in its .def files. The
# linker writes each beside a stand-in DLL that defines those functions empty, so the libraries
# come from the same linker as the DLL, on a Linux machine and in Visual Studio alike.
# lensflare_import_library(NAME DEF_FILE [STUBS]): STUBS defines the functions DEF_FILE names,
# platform/win32/import_stubs.cpp when not given.
function(lensflare_import_library name def_file)
    set(stubs ${ARGN})
    if(NOT stubs)
        set(stubs ${PROJECT_SOURCE_DIR}/platform/win32/import_stubs.cpp)
    endif()
    add_library(${name} SHARED ${stubs})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_options(${name} PRIVATE LINKER:/def:${def_file} LINKER:/noentry)
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${def_file})
    set_target_properties(${name} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/importlibs
        ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/importlibs)
endfunction()

lensflare_import_library(module_kernel32 ${PROJECT_SOURCE_DIR}/platform/win32/kernel32.def)
lensflare_import_library(module_user32 ${PROJECT_SOURCE_DIR}/platform/win32/user32.def)

enable_language(RC)
# The version a user sees in the file's properties, from the project's version.
configure_file(${PROJECT_SOURCE_DIR}/platform/win32/version.rc.in ${CMAKE_BINARY_DIR}/version.rc @ONLY)

# The factory's export under the name the host looks for, from the DLL's contract.
set(LENSFLARE_DEF ${LENSFLARE_GENERATED}/lensflare.def)
configure_file(${PROJECT_SOURCE_DIR}/platform/win32/lensflare.def.in ${LENSFLARE_DEF} @ONLY)
set(LENSFLARE_WIN32_PLATFORM_SOURCES
    platform/win32/heap_win32.cpp
    platform/win32/format_win32.cpp
    platform/win32/crt_support.cpp
    platform/freestanding/memory_functions.cpp
    platform/win32/dll_entry.cpp
)
# The module once; each DLL adds its element table.
add_library(lensflare_objects OBJECT ${LENSFLARE_MODULE_SOURCES} ${LENSFLARE_WIN32_PLATFORM_SOURCES})
target_include_directories(lensflare_objects PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_options(lensflare_objects PRIVATE ${LENSFLARE_COMMON_FLAGS} ${LENSFLARE_MODULE_WARNINGS})

# The image's time stamp, the same for every build: two builds of the same sources and table
# give the same bytes, and a DLL whose table is replaced afterwards equals one built with it.
set(LENSFLARE_IMAGE_TIMESTAMP 1767225600)

# lensflare_dll(TARGET NAME TABLE [SOURCES...]): the DLL NAME.dll with the element table of
# TABLE, of the module's objects or, when given, of SOURCES.
function(lensflare_dll target name table)
    set(sources ${ARGN})
    if(NOT sources)
        set(sources $<TARGET_OBJECTS:lensflare_objects>)
    endif()
    add_library(${target} SHARED ${sources} ${CMAKE_BINARY_DIR}/version.rc)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_options(${target} PRIVATE ${LENSFLARE_COMMON_FLAGS} ${LENSFLARE_MODULE_WARNINGS})
    target_link_options(${target} PRIVATE LINKER:/def:${LENSFLARE_DEF} LINKER:/noimplib
        LINKER:/timestamp:${LENSFLARE_IMAGE_TIMESTAMP})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${LENSFLARE_DEF})
    target_link_libraries(${target} PRIVATE module_kernel32 module_user32)
    # Linked with /noimplib; the import library CMake would name lies apart for each DLL.
    set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ${name}
        ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/unwritten-import-libraries/${target})
    lensflare_element_table(${target} ${table})
endfunction()

lensflare_dll(lensflare lensflare ${LENSFLARE_ELEMENTS_FILE})
# The DLL to ship lands in a folder of its own, where no test DLL or stand-in does.
set_target_properties(lensflare PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/dist
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/dist)
# A DLL with another table, for the tests that tell a table built in from the built-in one. It
# is a lensflare.dll of its own folder: the name is in the image, which must differ from the
# shipped one's in the table alone.
lensflare_dll(lensflare_custom_elements lensflare ${PROJECT_SOURCE_DIR}/tests/elements/custom-flare.txt)
set_target_properties(lensflare_custom_elements PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/custom-elements
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/custom-elements)

add_subdirectory(tests/shipped_dll)
include(tests/checker/PlantedFaults.cmake)
