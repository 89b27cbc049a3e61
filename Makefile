# Entry points over the CMake presets: `native` (Linux i386: unit tests, tools), `win32` (the
# shipping DLL), `win32-cl` (the same DLL through the MSVC-style driver), `web` (the module for
# the browser and the designer page) and `mingw-programs` (the Windows programs that load the
# DLL, and the Wine tests). CMake writes only into build/; what ships is copied into dist/ here.
JOBS ?= $(shell nproc)
VERSION := $(shell sed -n 's/^project.lensflare VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
PROGRAMS := build/mingw-programs
WINEPREFIX_DIR := $(CURDIR)/$(PROGRAMS)/wineprefix
D3D9_WINEPREFIX := $(CURDIR)/$(PROGRAMS)/wineprefix-d3d9
# The DLL that ships and the designer page, where their builds write them; every step below
# takes them from there.
SHIPPED_DLL := build/win32/dist/lensflare.dll
DESIGNER_PAGE := build/web/dist/lensflare-designer.html

.PHONY: all deps native dll dll-cl designer mingw-programs dist format-check format sanitize-build sanitize fuzz bench test demo wine-demo clean

all: test

deps:
	./tools/install-deps.sh

native: deps
	cmake --preset native
	cmake --build --preset native -j $(JOBS)

# The element table the DLL is built with, `make dll ELEMENTS=FILE`, a path from this folder
# (which is the source folder CMake resolves it against) or an absolute one, spaces and all;
# without it, the built-in flare/flare_elements.txt.
ELEMENTS ?=
ELEMENTS_OPTION = "-DLENSFLARE_ELEMENTS=$(ELEMENTS)"

dll: deps
	cmake --preset win32 $(ELEMENTS_OPTION)
	cmake --build --preset win32 -j $(JOBS) --target lensflare
	mkdir -p dist
	cp $(SHIPPED_DLL) dist/lensflare.dll

dll-cl: deps
	cmake --preset win32-cl $(ELEMENTS_OPTION)
	cmake --build --preset win32-cl -j $(JOBS)

# The module for the browser and dist/lensflare-designer.html, which holds the DLL and the
# preview's textures.
designer: dll native
	cmake --preset web
	cmake --build --preset web -j $(JOBS)
	mkdir -p dist
	cp $(DESIGNER_PAGE) dist/lensflare-designer.html

# The Windows programs; the parity test also needs the native host simulator, the kit the page.
mingw-programs: dll dll-cl native designer
	cmake --build --preset win32 -j $(JOBS)
	cmake --preset mingw-programs
	cmake --build --preset mingw-programs -j $(JOBS)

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

# Instructions per frame against the floor program (callgrind), the MXCSR reads and writes a
# frame executes, then time per frame and the wall-time ratio to the floor: g++ for comparison,
# then clang 16 with the DLL's code generation, the compiler that ships, last. On clang a drawn
# frame is held to 1.8 times the floor's instructions and 3 reads of the MXCSR, a hidden one to
# 2 reads; every build to 350 instructions for a hidden frame and no heap allocation. Then the
# web build's frames in Node against its floor, for comparison, on the same pinned core.
bench: native designer
	cmake --preset bench-clang
	cmake --build --preset bench-clang -j $(JOBS)
	status=0; \
	./tools/bench/run-bench.sh build/native "g++ $$(g++ -dumpversion)" - - || status=1; \
	echo; \
	./tools/bench/run-bench.sh build/bench-clang "clang $$(/usr/lib/llvm-16/bin/clang -dumpversion), the DLL's flags" 1.8 3,2 \
		|| status=1; \
	echo; \
	pin=""; if command -v taskset > /dev/null 2>&1; then pin="taskset -c 0"; fi; \
	$$pin node tools/bench/web-frame-time.mjs build/web/bench/lensflare-floor.wasm || status=1; \
	exit $$status

test: native mingw-programs designer sanitize-build
	ctest --preset native -j $(JOBS)
	ctest --preset win32 -j $(JOBS)
	ctest --preset win32-cl -j $(JOBS)
	ctest --preset mingw-programs -j $(JOBS)
	ctest --preset web -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

# The DLL and the designer page, then the preview's pictures of the flare in out/preview/, the
# same drawn by the DLL on a Direct3D 9 device in out/preview/d3d9/, and compare.png side by side.
demo: dll native designer
	cmake --preset mingw-programs
	cmake --build --preset mingw-programs -j $(JOBS) --target flareview
	./build/native/tools/preview/preview --out out/preview
	WINEPREFIX=$(D3D9_WINEPREFIX) ./tools/scripts/with-xvfb.sh ./tools/scripts/wine-run.sh \
		$(PROGRAMS)/tools/flareview/flareview.exe --dll $(SHIPPED_DLL) --out out/preview/d3d9
	./build/native/tools/preview/preview --out out/preview --compare out/preview/d3d9

# The DLL under Wine playing one scene, with every call it makes into the host.
wine-demo: mingw-programs
	WINEPREFIX=$(WINEPREFIX_DIR) ./tools/scripts/wine-run.sh $(PROGRAMS)/tools/hostsim/hostsim.exe \
		--dll $(SHIPPED_DLL) tools/hostsim/scenes/seventeen-rows.scene

# What ships: the DLL, the flare textures as PNG files, flareview.exe and hostsim.exe to look
# at it and check it, flarebake.exe, flaretextures.exe and the starter files to make it one's own, and how to drop
# it into the host.
dist: dll native designer
	cmake --preset mingw-programs
	cmake --build --preset mingw-programs -j $(JOBS) --target flareview hostsim flarebake flaretextures
	mkdir -p dist
	./tools/scripts/make-kit.sh dist/lensflare-$(VERSION).zip $(VERSION) $(SHIPPED_DLL) \
		$(PROGRAMS)/tools/hostsim/hostsim.exe $(PROGRAMS)/tools/flareview/flareview.exe \
		$(PROGRAMS)/tools/flarebake/flarebake.exe $(PROGRAMS)/tools/flaretextures/flaretextures.exe \
		build/native/tools/preview/preview $(DESIGNER_PAGE)

# Every C++ file as .clang-format lays it out, every script as .prettierrc.json does, and every
# include on a layer below its own (check-layers.sh); `make format` lays the files out so.
PRETTIER := tests/web/node_modules/.bin/prettier
# One clang-format release, as the lock file holds prettier at one: another formats differently.
CLANG_FORMAT := clang-format-14
format-check: deps
	$(CLANG_FORMAT) --dry-run -Werror $$(git ls-files '*.cpp' '*.h')
	$(PRETTIER) --check --log-level warn $$(git ls-files '*.js' '*.mjs')
	tools/scripts/check-layers.sh

format: deps
	$(CLANG_FORMAT) -i $$(git ls-files '*.cpp' '*.h')
	$(PRETTIER) --write --log-level warn $$(git ls-files '*.js' '*.mjs')

clean:
	rm -rf build dist out
