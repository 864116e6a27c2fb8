# VALDRUNE_SANITIZE: every target made after this file is included is built
# and linked with AddressSanitizer and UndefinedBehaviorSanitizer, and links
# the sanitizers' option defaults (sanitizer_defaults.cpp: a report's own exit
# status).
if(VALDRUNE_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
    add_library(valdrune_sanitizer_defaults OBJECT ${CMAKE_CURRENT_LIST_DIR}/sanitizer_defaults.cpp)
    link_libraries(valdrune_sanitizer_defaults)
endif()
