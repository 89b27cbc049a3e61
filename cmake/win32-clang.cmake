# 32-bit Windows with clang and lld-link, the Microsoft C++ ABI, no C or C++ runtime.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

# The versioned driver: /usr/bin/clang++-16 would run an older lld-link.
set(LLVM_BIN /usr/lib/llvm-16/bin)
set(CMAKE_C_COMPILER ${LLVM_BIN}/clang)
set(CMAKE_CXX_COMPILER ${LLVM_BIN}/clang++)
set(CMAKE_C_COMPILER_TARGET i686-pc-windows-msvc)
set(CMAKE_CXX_COMPILER_TARGET i686-pc-windows-msvc)
set(CMAKE_AR ${LLVM_BIN}/llvm-ar)
set(CMAKE_RC_COMPILER ${LLVM_BIN}/llvm-rc)
set(LLVM_DLLTOOL ${LLVM_BIN}/llvm-dlltool)
set(LLVM_READOBJ ${LLVM_BIN}/llvm-readobj)
set(LLVM_OBJDUMP ${LLVM_BIN}/llvm-objdump)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

set(CMAKE_C_STANDARD_LIBRARIES "" CACHE STRING "" FORCE)
set(CMAKE_CXX_STANDARD_LIBRARIES "" CACHE STRING "" FORCE)
set(CMAKE_MSVC_RUNTIME_LIBRARY "")

set(freestanding "-ffreestanding -nostdlibinc -fno-exceptions -fno-rtti -fno-threadsafe-statics -Wno-unused-command-line-argument")
set(CMAKE_C_FLAGS_INIT "${freestanding}")
set(CMAKE_CXX_FLAGS_INIT "${freestanding}")
set(link_flags "-fuse-ld=lld -nostdlib -Wl,/nodefaultlib")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${link_flags}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${link_flags}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${link_flags}")
