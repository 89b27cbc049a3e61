# DLLs built from the module's sources with one fault planted in each, the kind a build gone
# wrong or another compiler could give: hostsim.exe --check must fail every one. Each is
# build/win32/planted/NAME/lensflare.dll; a source that no longer holds the text a fault
# replaces stops the configuration, so that no fault is silently left out.

# The system functions planted faults call beyond the module's own (planted/planted_imports.h).
lensflare_import_library(planted_kernel32 ${PROJECT_SOURCE_DIR}/tests/checker/planted/planted_kernel32.def
    ${PROJECT_SOURCE_DIR}/tests/checker/planted/planted_import_stubs.cpp)
lensflare_import_library(planted_ole32 ${PROJECT_SOURCE_DIR}/tests/checker/planted/planted_ole32.def
    ${PROJECT_SOURCE_DIR}/tests/checker/planted/planted_import_stubs.cpp)
lensflare_import_library(planted_msvcr120 ${PROJECT_SOURCE_DIR}/tests/checker/planted/planted_msvcr120.def
    ${PROJECT_SOURCE_DIR}/tests/checker/planted/planted_import_stubs.cpp)

# lensflare_planted_fault(NAME FILE TEXT FAULTY_TEXT [TEXT FAULTY_TEXT]... [ALSO FILE TEXT
# FAULTY_TEXT...]...): the DLL with each TEXT in FILE, a path from the source folder, replaced by
# its FAULTY_TEXT.
function(lensflare_planted_fault name)
    set(root ${CMAKE_BINARY_DIR}/planted/${name})
    # The arguments by their numbers, which keep the semicolons of C++ that a list would split at.
    math(EXPR last "${ARGC} - 1")
    set(files)
    set(at 1)
    while(at LESS_EQUAL last)
        set(file "${ARGV${at}}")
        list(APPEND files ${file})
        file(READ ${PROJECT_SOURCE_DIR}/${file} source)
        math(EXPR at "${at} + 1")
        while(at LESS_EQUAL last AND NOT "${ARGV${at}}" STREQUAL "ALSO")
            math(EXPR next "${at} + 1")
            set(text "${ARGV${at}}")
            set(faulty "${ARGV${next}}")
            string(FIND "${source}" "${text}" found)
            if(found EQUAL -1)
                message(FATAL_ERROR "the planted fault ${name}: ${file} no longer holds \"${text}\"")
            endif()
            string(REPLACE "${text}" "${faulty}" source "${source}")
            math(EXPR at "${at} + 2")
        endwhile()
        math(EXPR at "${at} + 1")
        file(WRITE ${root}/source/${file} "${source}")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${file})
    endwhile()
    set(sources)
    foreach(part ${LENSFLARE_MODULE_SOURCES} ${LENSFLARE_WIN32_PLATFORM_SOURCES})
        if(part IN_LIST files)
            list(APPEND sources ${root}/source/${part})
        else()
            list(APPEND sources ${PROJECT_SOURCE_DIR}/${part})
        endif()
    endforeach()
    lensflare_dll(planted_${name} lensflare ${PROJECT_SOURCE_DIR}/flare/flare_elements.txt ${sources})
    target_link_libraries(planted_${name} PRIVATE planted_kernel32 planted_ole32 planted_msvcr120)
    # The faulty copy of a header comes before the source folder's.
    target_include_directories(planted_${name} BEFORE PRIVATE ${root}/source)
    set_target_properties(planted_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${root} LIBRARY_OUTPUT_DIRECTORY ${root})
endfunction()

# The right and bottom cut skipped for squares within a pixel of the border.
lensflare_planted_fault(late-cut flare/sprite_square.h
    "platform::Greater(edges, size)" "platform::Greater(edges, size + one)")
# The first two rows' red channels swapped.
lensflare_planted_fault(neighbours-colour flare/draw_elements.cpp
    "Shuffle<0, 1, 4, 5>(t2, t3)" "Shuffle<1, 0, 4, 5>(t2, t3)")
# The fade a little faster than 3 per second.
lensflare_planted_fault(fade-step flare/fade.h
    "kFadeRatePerSecond = 3.0f" "kFadeRatePerSecond = 3.001f")
# A light exactly on the viewport's right edge taken for one off screen.
lensflare_planted_fault(right-edge flare/visibility.h
    "projection.screenX <= static_cast<float>(viewport.width)" "projection.screenX < static_cast<float>(viewport.width)")

# Breaches of the host contract by an otherwise right module, each at the end of every frame:
# the x87 control word left at 24-bit precision, the direction flag left set, the camera
# record's reserved word written.
lensflare_planted_fault(x87-left-changed flare/render.cpp "    return 1;\n}"
    "    {\n        const unsigned short word = 0x007f;\n        __asm__ volatile(\"fldcw %0\" : : \"m\"(word));\n    }\n    return 1;\n}")
lensflare_planted_fault(direction-flag-left-set flare/render.cpp "    return 1;\n}"
    "    __asm__ volatile(\"std\");\n    return 1;\n}")
lensflare_planted_fault(camera-written flare/render.cpp "    return 1;\n}"
    "    const_cast<Camera&>(frameCamera).reserved1 = 1;\n    return 1;\n}")
# The copy of a callee-saved register that Render's prologue saved, just below its frame
# pointer, overwritten: the epilogue hands the host back another value.
lensflare_planted_fault(registers-clobbered flare/render.cpp "    return 1;\n}"
    "    static_cast<volatile uint32_t*>(__builtin_frame_address(0))[-1] = 0;\n    return 1;\n}")

# A light exactly on the viewport's bottom edge taken for one off screen.
lensflare_planted_fault(bottom-edge flare/visibility.h
    "projection.screenY <= static_cast<float>(viewport.height)" "projection.screenY < static_cast<float>(viewport.height)")
# Faults that wait: "meteo" told the opposite after 200 frames of the module's life; the
# host's MXCSR handed back rounding toward zero after 300 calls; time steps of 201 to 399 ms
# taken as 200.
lensflare_planted_fault(meteo-inverted-later flare/render.cpp "        sunVisible = visible ? 1 : 0;"
    "        static int frames = 0;\n        sunVisible = (++frames > 200) != visible ? 1 : 0;")
# The same after 20000 frames of the process, which no one scene has: it shows only after the
# random scenes before it.
lensflare_planted_fault(meteo-inverted-after-many-scenes flare/render.cpp "        sunVisible = visible ? 1 : 0;"
    "        static int frames = 0;\n        sunVisible = (++frames > 20000) != visible ? 1 : 0;")
lensflare_planted_fault(mxcsr-rounding-later platform/mxcsr.h "        if (!handedBack_) WriteMxcsr(host_);"
    "        static int calls = 0;\n        if (!handedBack_) WriteMxcsr(++calls > 300 ? host_ | 0x6000u : host_);")
lensflare_planted_fault(time-step-capped flare/lens_flare.cpp
    "static_cast<float>(milliseconds) * kMillisecondsToSeconds"
    "static_cast<float>(milliseconds > 200 && milliseconds < 400 ? 200 : milliseconds) * kMillisecondsToSeconds")
# The entity's own table not the DLL's: a row changed after init (which --elements once wrote
# over), and a row changed in init itself.
lensflare_planted_fault(row-3-after-init flare/render.cpp "    return 1;\n}" "    elements[2].red = 7.0f;\n    return 1;\n}")
lensflare_planted_fault(row-3-in-init flare/lens_flare.cpp "        elements[i] = kFlareElements[i];"
    "        elements[i] = kFlareElements[i];\n        if (i == 2) elements[i].red = 7.0f;")
# Breaches the host only sees in its own objects: x87 exceptions unmasked, a value left on the
# x87 stack, a host operation the module never calls, the renderer's object and the message
# record written, the camera changed during the frame and put back before it ends.
lensflare_planted_fault(x87-exceptions-unmasked flare/render.cpp "    return 1;\n}"
    "    {\n        const unsigned short word = 0x0272;\n        __asm__ volatile(\"fnclex\\n\\tfldcw %0\" : : \"m\"(word));\n    }\n    return 1;\n}")
lensflare_planted_fault(x87-stack-left flare/render.cpp "    return 1;\n}" "    __asm__ volatile(\"fld1\");\n    return 1;\n}")
lensflare_planted_fault(host-operation-20 flare/render.cpp "    return 1;\n}" "    frameHost.Reserved20();\n    return 1;\n}")
lensflare_planted_fault(renderer-written flare/render.cpp "    return 1;\n}"
    "    ++reinterpret_cast<volatile uint32_t*>(&frameRenderer)[1];\n    return 1;\n}")
lensflare_planted_fault(message-written flare/lens_flare.cpp
    "        case MSG_ENABLE: enabled = (message->data & kEnableFlagMask) != 0; break;"
    "        case MSG_ENABLE: enabled = (message->data & kEnableFlagMask) != 0; message->word3 = 1; break;")
lensflare_planted_fault(camera-changed-and-back flare/render.cpp
    "        platform::HostCall calls(arithmetic);\n"
    "        platform::HostCall calls(arithmetic);\n        const_cast<Camera&>(frameCamera).reserved1 ^= 1;\n"
    "        frameHost.SendEntityMessage(MSG_SUN_VISIBLE, meteoId, 0, kSunVisibleFormat, &sunVisible);\n"
    "        frameHost.SendEntityMessage(MSG_SUN_VISIBLE, meteoId, 0, kSunVisibleFormat, &sunVisible);\n        const_cast<Camera&>(frameCamera).reserved1 ^= 1;\n")
# The x87 control word left at 24-bit precision by the load itself.
lensflare_planted_fault(x87-at-load platform/win32/dll_entry.cpp "{ return 1; }"
    "{\n    const unsigned short word = 0x007f;\n    __asm__ volatile(\"fldcw %0\" : : \"m\"(word));\n    return 1;\n}")
# The MXCSR's flush-to-zero left set by the load, and by the unload, and the direction flag left
# set by the load. (Left set by the unload it cannot be shown under Wine, whose loader clears it.)
set(dll_entry "(void*, unsigned long, void*) { return 1; }")
set(set_flush_to_zero
    "    unsigned int csr;\n    __asm__ volatile(\"stmxcsr %0\" : \"=m\"(csr));\n    csr |= 0x8000u;\n    __asm__ volatile(\"ldmxcsr %0\" : : \"m\"(csr));\n")
lensflare_planted_fault(mxcsr-at-load platform/win32/dll_entry.cpp "${dll_entry}"
    "(void*, unsigned long reason, void*) {\n    if (reason == 1) {\n${set_flush_to_zero}    }\n    return 1;\n}")
lensflare_planted_fault(mxcsr-at-unload platform/win32/dll_entry.cpp "${dll_entry}"
    "(void*, unsigned long reason, void*) {\n    if (reason == 0) {\n${set_flush_to_zero}    }\n    return 1;\n}")
lensflare_planted_fault(direction-flag-at-load platform/win32/dll_entry.cpp "${dll_entry}"
    "(void*, unsigned long reason, void*) {\n    if (reason == 1) __asm__ volatile(\"std\");\n    return 1;\n}")
# Faults only an input beyond the everyday shows: a centre one pixel off on viewports wider
# than 2048, a zoom held at 8, the light messages of a 17th entity alive at once dropped, and
# an attach that switches the flare on again or forgets the light the host had sent.
lensflare_planted_fault(wide-viewport flare/viewport.h
    "viewport.centreX = static_cast<float>(viewport.width / 2);"
    "viewport.centreX = static_cast<float>(viewport.width / 2) + (viewport.width > 2048 && viewport.width <= 16384 ? 1.0f : 0.0f);")
lensflare_planted_fault(zoom-held flare/viewport.h
    "viewport.focal = camera.projectionScale * static_cast<float>(viewport.width) * 0.5f;"
    "viewport.focal = (camera.projectionScale > 8.0f && camera.projectionScale < 1e4f ? 8.0f : camera.projectionScale) * static_cast<float>(viewport.width) * 0.5f;")
lensflare_planted_fault(lights-of-many-entities flare/lens_flare.cpp
    "constexpr uint32_t kEnableFlagMask = 0xffu;  // the enable switch is its data's low byte"
    "constexpr uint32_t kEnableFlagMask = 0xffu;\nint liveFlares = 0;"
    "      renderer(nullptr) {}" "      renderer(nullptr) { ++liveFlares; }"
    "LensFlare::~LensFlare() = default;" "LensFlare::~LensFlare() { --liveFlares; }"
    "            platform::CopyBytes(lightPosition, block + sizeof(uint32_t), sizeof lightPosition);"
    "            if (liveFlares <= 16) platform::CopyBytes(lightPosition, block + sizeof(uint32_t), sizeof lightPosition);")
lensflare_planted_fault(init-switches-on flare/lens_flare.cpp
    "    kind = kLensFlareKind;" "    kind = kLensFlareKind;\n    enabled = true;")
lensflare_planted_fault(init-forgets-light flare/lens_flare.cpp
    "    intensity = kIntensity;" "    intensity = kIntensity;\n    lightPosition[0] = lightPosition[1] = lightPosition[2] = 0.0f;")
# A count of frames kept in the entity's spare bytes, 16 and 24 bits wide, that tells "meteo"
# the opposite in the frame it wraps: only an entity that lives for hours shows it.
lensflare_planted_fault(frames-wrap-at-2-16 flare/render.cpp "        sunVisible = visible ? 1 : 0;"
    "        uint16_t frames = 0;\n        __builtin_memcpy(&frames, reserved5 + 1, sizeof frames);\n        ++frames;\n        __builtin_memcpy(reserved5 + 1, &frames, sizeof frames);\n        sunVisible = (frames == 0) != visible ? 1 : 0;")
lensflare_planted_fault(frames-wrap-at-2-24 flare/render.cpp "        sunVisible = visible ? 1 : 0;"
    "        uint32_t frames = 0;\n        __builtin_memcpy(&frames, reserved5, sizeof reserved5);\n        frames = (frames + 1) & 0xffffffu;\n        __builtin_memcpy(reserved5, &frames, sizeof reserved5);\n        sunVisible = (frames == 0) != visible ? 1 : 0;")
# Every frame some 400000 steps of a loop slower, a DLL no table can make of the module: the
# long play stops, naming the cost, instead of running for hours.
lensflare_planted_fault(slow-frames flare/render.cpp "    platform::ModuleArithmetic arithmetic;\n    // A callback may attach"
    "    for (volatile int spin = 0; spin < 400000; spin = spin + 1) {\n    }\n    platform::ModuleArithmetic arithmetic;\n    // A callback may attach")
# DLLs right only where the check once always played them, telling "meteo" the opposite
# elsewhere: loaded away from the address they prefer, on the thread that loaded them, in a
# process whose command line holds an option.
lensflare_planted_fault(wrong-at-preferred-base flare/render.cpp
    "int32_t LensFlare::Render(int32_t, int32_t) {" "extern \"C\" char __ImageBase;\nint32_t LensFlare::Render(int32_t, int32_t) {"
    "        sunVisible = visible ? 1 : 0;"
    "        const bool atBase = reinterpret_cast<uintptr_t>(&__ImageBase) == 0x10000000u;\n        sunVisible = atBase != visible ? 1 : 0;")
lensflare_planted_fault(wrong-off-loading-thread flare/render.cpp
    "int32_t LensFlare::Render(int32_t, int32_t) {"
    "extern \"C\" unsigned long plantedLoaderThread;\nint32_t LensFlare::Render(int32_t, int32_t) {"
    "        sunVisible = visible ? 1 : 0;"
    "        unsigned long thread = 0;\n        __asm__ volatile(\"movl %%fs:0x24, %0\" : \"=r\"(thread));\n        sunVisible = (thread != plantedLoaderThread) != visible ? 1 : 0;"
    ALSO platform/win32/dll_entry.cpp
    "extern \"C\" int __stdcall _DllMainCRTStartup(void*, unsigned long, void*) { return 1; }"
    "extern \"C\" unsigned long plantedLoaderThread;\nextern \"C\" {\nunsigned long plantedLoaderThread = 0;\n}\nextern \"C\" int __stdcall _DllMainCRTStartup(void*, unsigned long reason, void*) {\n    if (reason == 1) __asm__ volatile(\"movl %%fs:0x24, %0\" : \"=r\"(plantedLoaderThread));\n    return 1;\n}")
lensflare_planted_fault(wrong-without-an-option flare/render.cpp
    "        sunVisible = visible ? 1 : 0;"
    "        const char* peb = nullptr;\n        __asm__ volatile(\"movl %%fs:0x30, %0\" : \"=r\"(peb));\n        const char* parameters = nullptr;\n        __builtin_memcpy(&parameters, peb + 0x10, sizeof parameters);\n        unsigned short length = 0;\n        __builtin_memcpy(&length, parameters + 0x40, sizeof length);\n        const char* line = nullptr;\n        __builtin_memcpy(&line, parameters + 0x44, sizeof line);\n        bool option = false;\n        for (unsigned i = 2; i < length; i += 2) option = option || (line[i - 2] == '-' && line[i] == '-');\n        sunVisible = !option != visible ? 1 : 0;")
# What the process and its thread hold, changed by an attach, a frame or the load and left so:
# a TLS slot and a mapped view kept, memory that grows while the entity lives and is given back
# when it goes, the current directory, PATH, the priority class, the thread's priority and
# affinity and its COM apartment, the x87 flags and the alignment-check flag, the
# unhandled-exception filter, a file made beside the host, and a second load refused.
set(planted_init "    kind = kLensFlareKind;")
set(planted_imports "#include \"platform/format.h\"")
set(planted_declared "#include \"platform/format.h\"\n#include \"tests/checker/planted/planted_imports.h\"")
set(planted_frame "    platform::ModuleArithmetic arithmetic;\n    // A callback may attach")
lensflare_planted_fault(tls-slot-kept flare/lens_flare.cpp "${planted_imports}" "${planted_declared}"
    "${planted_init}" "${planted_init}\n    TlsAlloc();")
lensflare_planted_fault(mapping-kept flare/lens_flare.cpp "${planted_imports}" "${planted_declared}"
    "${planted_init}" "${planted_init}\n    MapViewOfFile(CreateFileMappingW(reinterpret_cast<void*>(-1), nullptr, 4, 0, 65536, nullptr), 2, 0, 0, 0);")
lensflare_planted_fault(memory-grows-while-alive flare/render.cpp
    "#include \"flare/fade.h\"" "#include \"flare/fade.h\"\n#include \"platform/heap.h\"\nextern \"C\" void* plantedChain;"
    "${planted_frame}"
    "    static unsigned plantedFrames = 0;\n    if (++plantedFrames % 4096 == 0) {\n        void** block = static_cast<void**>(platform::HeapAllocate(4096));\n        if (block != nullptr) {\n            *block = plantedChain;\n            plantedChain = block;\n        }\n    }\n${planted_frame}"
    ALSO flare/lens_flare.cpp
    "LensFlare::~LensFlare() = default;"
    "extern \"C\" void* plantedChain;\nextern \"C\" {\nvoid* plantedChain = nullptr;\n}\nLensFlare::~LensFlare() {\n    while (plantedChain != nullptr) {\n        void* next = *static_cast<void**>(plantedChain);\n        platform::HeapRelease(plantedChain);\n        plantedChain = next;\n    }\n}"
    "${planted_imports}" "${planted_imports}\n#include \"platform/heap.h\"")
lensflare_planted_fault(directory-changed flare/lens_flare.cpp "${planted_imports}" "${planted_declared}"
    "${planted_init}" "${planted_init}\n    SetCurrentDirectoryW(L\"C:\\\\\");")
lensflare_planted_fault(path-changed flare/lens_flare.cpp "${planted_imports}" "${planted_declared}"
    "${planted_init}" "${planted_init}\n    SetEnvironmentVariableW(L\"PATH\", L\"C:\\\\lensflare\");")
lensflare_planted_fault(priority-class-raised flare/lens_flare.cpp "${planted_imports}" "${planted_declared}"
    "${planted_init}" "${planted_init}\n    SetPriorityClass(GetCurrentProcess(), 0x80);")
lensflare_planted_fault(thread-priority-raised flare/lens_flare.cpp "${planted_imports}" "${planted_declared}"
    "${planted_init}" "${planted_init}\n    SetThreadPriority(GetCurrentThread(), 15);")
lensflare_planted_fault(thread-affinity-set flare/lens_flare.cpp "${planted_imports}" "${planted_declared}"
    "${planted_init}" "${planted_init}\n    SetThreadAffinityMask(GetCurrentThread(), 1);")
lensflare_planted_fault(com-apartment-set flare/lens_flare.cpp "${planted_imports}" "${planted_declared}"
    "${planted_init}" "${planted_init}\n    CoInitializeEx(nullptr, 0);")
lensflare_planted_fault(x87-flags-raised flare/render.cpp "${planted_frame}"
    "    {\n        float third = 0.0f;\n        __asm__ volatile(\"fldpi\\n\\tfstps %0\" : \"=m\"(third));\n    }\n${planted_frame}")
# Set as the frame ends: Wine clears the flag at the first unaligned access that faults.
lensflare_planted_fault(alignment-check-left flare/render.cpp "    return 1;\n}"
    "    __asm__ volatile(\"pushfl\\n\\torl $0x40000, (%%esp)\\n\\tpopfl\" : : : \"cc\", \"memory\");\n    return 1;\n}")
lensflare_planted_fault(exception-filter-replaced flare/lens_flare.cpp "${planted_imports}" "${planted_declared}"
    "int32_t LensFlare::Init(Host* attachedHost) {"
    "static long __stdcall PlantedFilter(void*) { return 0; }\nint32_t LensFlare::Init(Host* attachedHost) {"
    "${planted_init}" "${planted_init}\n    SetUnhandledExceptionFilter(reinterpret_cast<void*>(&PlantedFilter));")
lensflare_planted_fault(file-made-beside-the-host flare/lens_flare.cpp "${planted_imports}" "${planted_declared}"
    "${planted_init}" "${planted_init}\n    CloseHandle(CreateFileW(L\"lensflare.log\", 0x40000000, 0, nullptr, 2, 0x80, nullptr));")
lensflare_planted_fault(second-load-refused platform/win32/dll_entry.cpp
    "extern \"C\" int __stdcall _DllMainCRTStartup(void*, unsigned long, void*) { return 1; }"
    "#include \"tests/checker/planted/planted_imports.h\"\nextern \"C\" int __stdcall _DllMainCRTStartup(void*, unsigned long reason, void*) {\n    if (reason == 1) {\n        CreateMutexW(nullptr, 0, L\"lensflare-planted-once\");\n        if (GetLastError() == 183) return 0;\n    }\n    return 1;\n}")
# Imports a host machine may lack, though Wine has them: a function that came with Windows 8,
# and Visual C++ 2013's C runtime.
lensflare_planted_fault(imports-a-later-function flare/lens_flare.cpp "${planted_imports}" "${planted_declared}"
    "${planted_init}" "${planted_init}\n    {\n        unsigned long long now = 0;\n        GetSystemTimePreciseAsFileTime(&now);\n    }")
lensflare_planted_fault(imports-a-c-runtime flare/lens_flare.cpp "${planted_imports}" "${planted_declared}"
    "${planted_init}" "${planted_init}\n    _errno();")
# A block of the process heap written past its end by the attach, over the next one's header.
lensflare_planted_fault(write-past-a-block flare/lens_flare.cpp "${planted_imports}" "${planted_imports}\n#include \"platform/heap.h\""
    "${planted_init}" "${planted_init}\n    {\n        volatile char* block = static_cast<char*>(platform::HeapAllocate(64));\n        platform::HeapAllocate(64);\n        if (block != nullptr) {\n            for (int i = 0; i < 80; ++i) block[i] = 0x41;\n        }\n    }")
