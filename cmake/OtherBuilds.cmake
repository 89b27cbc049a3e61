# What one preset takes from another's build: each input a cache variable with the path the
# Makefile's order gives it, checked when the preset is configured.

# lensflare_built_input(VARIABLE DEFAULT DOC BUILD): VARIABLE names a file another preset builds;
# configuring stops, naming BUILD, while it is not there.
function(lensflare_built_input variable default doc build)
    set(${variable} ${default} CACHE FILEPATH "${doc}")
    if(NOT EXISTS ${${variable}})
        message(FATAL_ERROR "${variable}: ${${variable}} is not built yet; build ${build} first, or set "
                            "-D${variable}=PATH")
    endif()
endfunction()
