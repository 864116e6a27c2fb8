// Linked into every program of the sanitizer build (VALDRUNE_SANITIZE=ON):
// the sanitizers' built-in option defaults, which the ASAN_OPTIONS,
// UBSAN_OPTIONS and LSAN_OPTIONS variables still override flag by flag.
//
// A report ends the program with status 23, which no program of ours uses for
// anything else: the game ends with 0, or 1 when start-up fails, the same
// status the sanitizers would use by default. With it a report can never pass
// for a designed outcome. tools/sanitizer.sh gives the same status to the
// tests' environment.
#define VALDRUNE_SANITIZER_EXIT "exitcode=23"

extern "C" {

const char* __asan_default_options()
{
    return VALDRUNE_SANITIZER_EXIT;
}

const char* __lsan_default_options()
{
    return VALDRUNE_SANITIZER_EXIT;
}

const char* __ubsan_default_options()
{
    return VALDRUNE_SANITIZER_EXIT ":print_stacktrace=1";
}

}  // extern "C"
