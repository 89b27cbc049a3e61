# WebAssembly for the browser: the module freestanding, with no C or C++ library, linked by
# wasm-ld into one module whose only imports are the page's host functions.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(LLVM_BIN /usr/lib/llvm-16/bin)
set(CMAKE_C_COMPILER ${LLVM_BIN}/clang)
set(CMAKE_CXX_COMPILER ${LLVM_BIN}/clang++)
set(CMAKE_AR ${LLVM_BIN}/llvm-ar)
set(CMAKE_C_COMPILER_TARGET wasm32)
set(CMAKE_CXX_COMPILER_TARGET wasm32)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

set(freestanding "-ffreestanding -nostdlibinc -fno-exceptions -fno-rtti -fno-threadsafe-statics")
set(CMAKE_C_FLAGS_INIT "${freestanding}")
set(CMAKE_CXX_FLAGS_INIT "${freestanding}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-nostdlib -fuse-ld=${LLVM_BIN}/wasm-ld -Wno-unused-command-line-argument")
