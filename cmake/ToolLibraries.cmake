# The tools' libraries (tools/lib/), each added once, from the lowest layer up: the programs in
# tools/ stand on them, and no library includes a program's file (tools/scripts/check-layers.sh).
# tools/lib/files comes in through tools/lib/elements, whose project of its own builds it too;
# tools/lib/windows is there only where the target is Windows.
set(LENSFLARE_TOOL_LIBRARIES elements program dll_file host_doubles windows entity_calls scene_player preview_world
    pictures picture_options)
foreach(library ${LENSFLARE_TOOL_LIBRARIES})
    if(library STREQUAL "windows" AND NOT WIN32)
        continue()
    endif()
    add_subdirectory(tools/lib/${library})
endforeach()
