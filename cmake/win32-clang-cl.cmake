# 32-bit Windows with clang's MSVC-compatible driver (clang-cl, the flag syntax of cl.exe) and
# lld-link: the same freestanding DLL as the win32 preset. On Windows, Visual Studio's clang-cl
# and lld-link are found on the path; here the driver is Debian's clang under that name.

if(CMAKE_HOST_WIN32)
    set(CMAKE_C_COMPILER clang-cl)
    set(CMAKE_CXX_COMPILER clang-cl)
    set(CMAKE_LINKER lld-link)
else()
    set(LLVM_BIN /usr/lib/llvm-16/bin)
    # The driver takes cl.exe's syntax when it is called by that name.
    set(clang_cl ${CMAKE_BINARY_DIR}/toolchain/clang-cl)
    if(NOT EXISTS ${clang_cl})
        file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/toolchain)
        file(CREATE_LINK ${LLVM_BIN}/clang ${clang_cl} SYMBOLIC)
    endif()
    set(CMAKE_C_COMPILER ${clang_cl})
    set(CMAKE_CXX_COMPILER ${clang_cl})
    set(CMAKE_LINKER ${LLVM_BIN}/lld-link)
    set(CMAKE_AR ${LLVM_BIN}/llvm-lib)
    set(CMAKE_RC_COMPILER ${LLVM_BIN}/llvm-rc)
    set(CMAKE_MT ${LLVM_BIN}/llvm-mt)
        set(LLVM_READOBJ ${LLVM_BIN}/llvm-readobj)
    set(LLVM_OBJDUMP ${LLVM_BIN}/llvm-objdump)
endif()
# The module's own flags choose the optimisation; CMake's release defaults would add theirs.
set(CMAKE_CXX_FLAGS_RELEASE "" CACHE STRING "" FORCE)
set(CMAKE_C_FLAGS_RELEASE "" CACHE STRING "" FORCE)

set(freestanding "/Zl /X /clang:-ffreestanding")
set(link_flags "/nodefaultlib /manifest:no")
include(${CMAKE_CURRENT_LIST_DIR}/win32-freestanding.cmake)
