# 32-bit Windows with clang and lld-link, the Microsoft C++ ABI, no C or C++ runtime.

# The versioned driver: /usr/bin/clang++-16 would run an older lld-link.
set(LLVM_BIN /usr/lib/llvm-16/bin)
set(CMAKE_C_COMPILER ${LLVM_BIN}/clang)
set(CMAKE_CXX_COMPILER ${LLVM_BIN}/clang++)
set(CMAKE_AR ${LLVM_BIN}/llvm-ar)
set(CMAKE_RC_COMPILER ${LLVM_BIN}/llvm-rc)
set(LLVM_READOBJ ${LLVM_BIN}/llvm-readobj)
set(LLVM_OBJDUMP ${LLVM_BIN}/llvm-objdump)

set(freestanding "-ffreestanding -nostdlibinc -fno-exceptions -fno-rtti -fno-threadsafe-statics -Wno-unused-command-line-argument")
set(link_flags "-fuse-ld=lld -nostdlib -Wl,/nodefaultlib")
include(${CMAKE_CURRENT_LIST_DIR}/win32-freestanding.cmake)
