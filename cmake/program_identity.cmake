# valdrune_program_identity(TARGET NAME ICON): an object library TARGET that,
# linked into a program, registers NAME and the PNG file ICON (which the build
# may make) as the program's identity on the desktop
# (platform/linux/win32/program_identity.h). Linux build only.
set(VALDRUNE_PROGRAM_IDENTITY_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/write_program_identity.cmake)
function(valdrune_program_identity target name icon)
    set(script ${VALDRUNE_PROGRAM_IDENTITY_SCRIPT})
    set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}.cpp)
    add_custom_command(OUTPUT ${source}
                       COMMAND ${CMAKE_COMMAND} -DNAME=${name} -DICON=${icon} -DOUTPUT=${source} -P ${script}
                       DEPENDS ${icon} ${script} COMMENT "Embedding the identity and icon of ${name}" VERBATIM)
    add_library(${target} OBJECT ${source})
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/platform/linux)
    target_compile_options(${target} PRIVATE ${VALDRUNE_WARNINGS})
    target_link_libraries(${target} PRIVATE valdrune_win32)
endfunction()
