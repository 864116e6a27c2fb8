# valdrune_platform_module(NAME KIND SOURCE...): the library valdrune_NAME of
# one platform module, of KIND (STATIC or OBJECT), with the warnings. Its
# sources include the headers of the modules they may use as
# "module/header.h" from the roots in VALDRUNE_MODULE_ROOTS, which each part
# of platform/ sets for the modules below it: a module cannot include a
# header of a part that its build does not give it. In the Linux build the
# module and whoever links it also get the API headers of
# platform/linux/include (<windows.h>, <d3d9.h>, ...); the Windows build has
# the system's.
function(valdrune_platform_module name kind)
    add_library(valdrune_${name} ${kind} ${ARGN})
    target_include_directories(valdrune_${name} PRIVATE ${VALDRUNE_MODULE_ROOTS})
    if(NOT WIN32)
        target_include_directories(valdrune_${name} PUBLIC ${CMAKE_SOURCE_DIR}/platform/linux/include)
    endif()
    target_compile_options(valdrune_${name} PRIVATE ${VALDRUNE_WARNINGS})
endfunction()
