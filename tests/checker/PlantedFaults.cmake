# DLLs built from the module's sources with one fault planted in each, the kind a build gone
# wrong or another compiler could give: hostsim.exe --check must fail every one. Each is
# build/win32/planted/NAME/lensflare.dll; a source that no longer holds the text a fault
# replaces stops the configuration, so that no fault is silently left out.

# lensflare_planted_fault(NAME FILE TEXT FAULTY_TEXT): the DLL with TEXT in FILE, a path from the
# source folder, replaced by FAULTY_TEXT.
function(lensflare_planted_fault name file text faulty)
    set(root ${CMAKE_BINARY_DIR}/planted/${name})
    file(READ ${PROJECT_SOURCE_DIR}/${file} source)
    string(FIND "${source}" "${text}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the planted fault ${name}: ${file} no longer holds \"${text}\"")
    endif()
    string(REPLACE "${text}" "${faulty}" source "${source}")
    file(WRITE ${root}/source/${file} "${source}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${file})
    set(sources)
    foreach(part ${LENSFLARE_MODULE_SOURCES} ${LENSFLARE_WIN32_PLATFORM_SOURCES})
        if(part STREQUAL file)
            list(APPEND sources ${root}/source/${file})
        else()
            list(APPEND sources ${PROJECT_SOURCE_DIR}/${part})
        endif()
    endforeach()
    lensflare_dll(planted_${name} lensflare ${PROJECT_SOURCE_DIR}/flare/flare_elements.txt ${sources})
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
