# Runs the artwork generator twice into fresh directories and checks that
# both runs write exactly the committed files, byte for byte.
set(files
    picture1.jpg picture2.jpg picture3.jpg picture4.jpg picture5.jpg
    picture6.jpg picture7.jpg picture8.jpg picture9.jpg picture10.jpg
    close.jpg menu.bmp mainicon.ico teklo.svg)
foreach(run first second)
    set(out ${WORK}/${run})
    file(REMOVE_RECURSE ${out})
    file(MAKE_DIRECTORY ${out})
    execute_process(COMMAND ${GENERATOR} ${out} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "the generator failed (${result}) in its ${run} run")
    endif()
    file(GLOB written RELATIVE ${out} ${out}/*)
    list(SORT written)
    set(expected ${files})
    list(SORT expected)
    if(NOT written STREQUAL expected)
        message(FATAL_ERROR "the ${run} run wrote [${written}], expected [${expected}]")
    endif()
    foreach(f ${files})
        execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${out}/${f} ${COMMITTED}/${f}
                        RESULT_VARIABLE differs)
        if(NOT differs EQUAL 0)
            message(FATAL_ERROR "${f} of the ${run} run differs from art/pictures/${f}: regenerate and commit")
        endif()
    endforeach()
endforeach()
list(LENGTH files count)
message(STATUS "two generator runs wrote the ${count} committed files unchanged")
