# Runs the generator into OUTPUT and checks that every file it writes is
# identical to the committed one under COMMITTED.
file(REMOVE_RECURSE "${OUTPUT}")
execute_process(COMMAND "${GENERATOR}" "${OUTPUT}" RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "generator failed: ${result}")
endif()

file(GLOB_RECURSE generated RELATIVE "${OUTPUT}" "${OUTPUT}/*")
list(LENGTH generated count)
if(count EQUAL 0)
    message(FATAL_ERROR "generator wrote no files")
endif()

foreach(name IN LISTS generated)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${OUTPUT}/${name}" "${COMMITTED}/${name}"
        RESULT_VARIABLE different)
    if(NOT different EQUAL 0)
        message(SEND_ERROR "${name} differs from the committed file; rerun tools/samplegen")
    endif()
endforeach()
message(STATUS "${count} generated files match the committed ones")
