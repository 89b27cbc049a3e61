# Entry points over the CMake presets: `native` (Linux i386: unit tests, tools) and `win32`
# (the shipping DLL and the Windows programs that load it under Wine).
JOBS ?= $(shell nproc)
WINEPREFIX_DIR := $(CURDIR)/build/win32/wineprefix

.PHONY: all deps native dll win32 sanitize-build sanitize fuzz bench test demo wine-demo clean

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

sanitize-build: deps
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)

# Every native test and the fuzz driver under the sanitizers, stopping at the first report.
sanitize: sanitize-build
	ctest --preset sanitize -j $(JOBS)

# A longer fuzz run under the sanitizers than the one in the tests.
FUZZ_SEEDS ?= 1 2 3 4 5 6 7 8
FUZZ_OPERATIONS ?= 20000000
fuzz: sanitize-build
	for seed in $(FUZZ_SEEDS); do \
		ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1 \
		./build/sanitize/tests/fuzz/fuzz_driver $$seed $(FUZZ_OPERATIONS) || exit 1; \
	done

# Instructions per frame against the floor program (callgrind), then time per frame.
bench: native
	./tools/bench/run-bench.sh build/native

test: native win32 sanitize-build
	ctest --preset native -j $(JOBS)
	ctest --preset win32 -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

# The DLL, then the preview's pictures of the flare in out/preview/.
demo: dll native
	./build/native/tools/preview/preview --out out/preview

# The DLL loaded once under Wine by the small test host, printing what the host saw.
wine-demo: win32
	WINEPREFIX=$(WINEPREFIX_DIR) ./tools/wine-run.sh build/win32/tools/testhost/testhost.exe --demo dist/lensflare.dll

clean:
	rm -rf build dist out
