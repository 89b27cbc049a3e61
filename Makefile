# Entry points over the CMake presets: `native` (Linux i386: unit tests, tools) and `win32`
# (the shipping DLL and the Windows programs that load it under Wine).
JOBS ?= $(shell nproc)
WINEPREFIX_DIR := $(CURDIR)/build/win32/wineprefix

.PHONY: all deps native dll win32 test demo wine-demo clean

all: test

deps:
	./tools/install-deps.sh

native: deps
	cmake --preset native
	cmake --build --preset native -j $(JOBS)

dll: deps
	cmake --preset win32
	cmake --build --preset win32 -j $(JOBS) --target lensflare

win32: deps
	cmake --preset win32
	cmake --build --preset win32 -j $(JOBS)

test: native win32
	ctest --preset native -j $(JOBS)
	ctest --preset win32 -j $(JOBS)

# The DLL, then the preview's pictures of the flare in out/preview/.
demo: dll native
	./build/native/tools/preview/preview --out out/preview

# The DLL loaded once under Wine by the small test host, printing what the host saw.
wine-demo: win32
	WINEPREFIX=$(WINEPREFIX_DIR) ./tools/wine-run.sh build/win32/tools/testhost/testhost.exe --demo dist/lensflare.dll

clean:
	rm -rf build dist out
