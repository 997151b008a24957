# Runs the generator into OUTPUT and checks that every picture it draws is
# identical to the committed one under COMMITTED, that COMMITTED holds no
# picture the generator no longer draws (the build would pack it), and that
# the window preview matches COMMITTED_PREVIEW.
cmake_policy(SET CMP0057 NEW) # if(... IN_LIST ...)

file(REMOVE_RECURSE "${OUTPUT}")
execute_process(COMMAND "${GENERATOR}" "${OUTPUT}/artwork" "${OUTPUT}/window-preview.png"
    RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "generator failed: ${result}")
endif()

file(GLOB generated RELATIVE "${OUTPUT}/artwork" "${OUTPUT}/artwork/*")
file(GLOB committed RELATIVE "${COMMITTED}" "${COMMITTED}/*.png")
list(LENGTH generated count)
if(count EQUAL 0)
    message(FATAL_ERROR "generator wrote no pictures")
endif()

foreach(name IN LISTS generated)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${OUTPUT}/artwork/${name}" "${COMMITTED}/${name}"
        RESULT_VARIABLE different)
    if(NOT different EQUAL 0)
        message(SEND_ERROR "${name} differs from the committed picture; rerun tools/artgen")
    endif()
endforeach()

foreach(name IN LISTS committed)
    if(NOT name IN_LIST generated)
        message(SEND_ERROR "${COMMITTED}/${name} is no longer drawn by the generator")
    endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${OUTPUT}/window-preview.png" "${COMMITTED_PREVIEW}"
    RESULT_VARIABLE different)
if(NOT different EQUAL 0)
    message(SEND_ERROR "the window preview differs from ${COMMITTED_PREVIEW}; rerun tools/artgen")
endif()

message(STATUS "${count} pictures and the window preview match the committed files")
