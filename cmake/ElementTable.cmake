# The module's built-in element table: C++ source made at build time from a table file by
# write_element_source, which is built for the machine that runs the build (configured once
# into build/<preset>/host-tools), so the same steps work whatever the module's target.

set(LENSFLARE_ELEMENTS "" CACHE FILEPATH
    "Element table file the module is built with, relative to the source folder; empty: flare/flare_elements.txt")
if(LENSFLARE_ELEMENTS STREQUAL "")
    set(LENSFLARE_ELEMENTS_FILE ${PROJECT_SOURCE_DIR}/flare/flare_elements.txt)
else()
    get_filename_component(LENSFLARE_ELEMENTS_FILE ${LENSFLARE_ELEMENTS} ABSOLUTE BASE_DIR ${PROJECT_SOURCE_DIR})
endif()
if(NOT EXISTS ${LENSFLARE_ELEMENTS_FILE})
    message(FATAL_ERROR "${LENSFLARE_ELEMENTS_FILE}: no such element table (LENSFLARE_ELEMENTS)")
endif()

set(host_tools ${CMAKE_BINARY_DIR}/host-tools)
set(host_tools_source ${PROJECT_SOURCE_DIR}/tools/write_element_source)
# A build of the table writer from another place of its sources is made again.
if(EXISTS ${host_tools}/CMakeCache.txt)
    file(STRINGS ${host_tools}/CMakeCache.txt host_tools_home REGEX "^CMAKE_HOME_DIRECTORY:INTERNAL=")
    if(NOT host_tools_home STREQUAL "CMAKE_HOME_DIRECTORY:INTERNAL=${host_tools_source}")
        file(REMOVE_RECURSE ${host_tools})
    endif()
endif()
if(NOT EXISTS ${host_tools}/CMakeCache.txt)
    # The compilers and flags in the environment are the target's, not this machine's.
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env --unset=CC --unset=CXX --unset=CFLAGS --unset=CXXFLAGS --unset=LDFLAGS
                ${CMAKE_COMMAND} -S ${host_tools_source} -B ${host_tools} -G ${CMAKE_GENERATOR}
                -DCMAKE_BUILD_TYPE=Release -DLENSFLARE_GENERATED=${LENSFLARE_GENERATED}
        RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(status EQUAL 0)
        execute_process(COMMAND ${CMAKE_COMMAND} --build ${host_tools} --target write_element_source
            RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    endif()
    if(NOT status EQUAL 0)
        file(REMOVE ${host_tools}/CMakeCache.txt)
        message(FATAL_ERROR "cannot build write_element_source for this machine:\n${output}")
    endif()
endif()
if(CMAKE_HOST_WIN32)
    set(LENSFLARE_ELEMENT_WRITER ${host_tools}/write_element_source.exe)
else()
    set(LENSFLARE_ELEMENT_WRITER ${host_tools}/write_element_source)
endif()
# Built again when its sources change.
file(GLOB writer_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/write_element_source/* ${PROJECT_SOURCE_DIR}/tools/lib/elements/*
    ${PROJECT_SOURCE_DIR}/tools/lib/files/*)
add_custom_command(OUTPUT ${LENSFLARE_ELEMENT_WRITER}
    COMMAND ${CMAKE_COMMAND} --build ${host_tools} --target write_element_source
    DEPENDS ${writer_sources} ${LENSFLARE_GENERATED}/dll_contract.h
    COMMENT "write_element_source for this machine"
    VERBATIM)
add_custom_target(element_table_writer DEPENDS ${LENSFLARE_ELEMENT_WRITER})

# lensflare_element_table(TARGET TABLE): TARGET is built with the element table of TABLE. A bad
# table stops the build with each fault as "FILE:LINE: what is wrong".
function(lensflare_element_table target table)
    set(output ${CMAKE_BINARY_DIR}/generated/${target}/flare_elements.cpp)
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated/${target}
        COMMAND ${LENSFLARE_ELEMENT_WRITER} ${table} ${output}
        DEPENDS ${table} ${LENSFLARE_ELEMENT_WRITER} element_table_writer
        COMMENT "Element table of ${target} from ${table}"
        VERBATIM)
    target_sources(${target} PRIVATE ${output})
    add_dependencies(${target} element_table_writer)
endfunction()
