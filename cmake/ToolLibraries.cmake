# The tools' libraries (tools/lib/), each added once, from the lowest layer up: the programs in
# tools/ stand on them; a library includes only those before it and no program's file
# (tools/scripts/check-layers.sh reads this list).
# tools/lib/windows is there only where the target is Windows.
set(LENSFLARE_TOOL_LIBRARIES files program elements dll_file thread_state seeded_random host_doubles windows
    entity_calls scene_player texture_recipe preview_world pictures picture_options)
foreach(library ${LENSFLARE_TOOL_LIBRARIES})
    if(library STREQUAL "windows" AND NOT WIN32)
        continue()
    endif()
    add_subdirectory(tools/lib/${library})
endforeach()
