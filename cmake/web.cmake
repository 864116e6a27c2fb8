# The web build's link options (cmake/toolchains/emscripten.cmake).
#
# valdrune_node_program(TARGET): TARGET is a tool that runs under node (the
# replay tool, the C runtime's probe), reading and writing the machine's
# files as they are. A no-op in the other builds.
function(valdrune_node_program target)
    if(EMSCRIPTEN)
        target_link_options(${target} PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
                                              -sEXIT_RUNTIME=1
                                              # node 18 and later have fetch, which this emscripten
                                              # would take to load the .wasm by its path.
                                              -sWASM_ASYNC_COMPILATION=0)
    endif()
endfunction()

# valdrune_web_game(TARGET): TARGET is the game as the page runs it: WebGL 2,
# the game's own blocking loop under asyncify (it sleeps at each frame and in
# the frame limit, handing the page back to the browser), its exit ending the
# program, and the page's file system and hooks.
function(valdrune_web_game target)
    target_link_options(${target} PRIVATE
        -sENVIRONMENT=web
        # No object below 64 KiB, as on Windows, whose API takes a "pointer"
        # there for a number (an atom, a resource's number): wasm's memory
        # would otherwise hold the game's strings at such addresses.
        -sGLOBAL_BASE=65536
        -sASYNCIFY=1
        -sASYNCIFY_STACK_SIZE=65536
        -sALLOW_MEMORY_GROWTH=1
        -sEXIT_RUNTIME=1
        -sEXPORTED_FUNCTIONS=_main,_malloc,_free
        -sEXPORTED_RUNTIME_METHODS=FS
    )
endfunction()
