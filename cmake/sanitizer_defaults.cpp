// Linked into every program of the sanitizer build (VALDRUNE_SANITIZE=ON):
// the sanitizers' built-in option defaults, which the ASAN_OPTIONS,
// UBSAN_OPTIONS and LSAN_OPTIONS variables still override flag by flag.
//
// A report ends the program with status 23, which no program of ours uses for
// anything else: the game ends with 0, or 1 when start-up fails, the same
// status the sanitizers would use by default. With it a report can never pass
// for a designed outcome. tools/scripts/sanitizer.sh gives the same status to the
// tests' environment.
#define VALDRUNE_SANITIZER_EXIT "exitcode=23"

// intercept_tls_get_addr=0: the runtime of GCC 12 (Debian 12's) takes a
// dynamic TLS block whose start lies 16 bytes into a page for one with the
// header glibc dropped in 2.25, and records the two words before it as the
// block's bounds. Whether a block lands there depends on where malloc put it,
// so now and then (about one run in three of the game as a Wayland client)
// the leak checker's tracer scans garbage bounds at exit and faults: "Tracer
// caught signal 11 ... LeakSanitizer has encountered a fatal error", with no
// report. Without the interception the checker does not scan dynamic TLS for
// pointers. Only libraries loaded at run time (the GL driver, SDL's Wayland
// and EGL libraries, libdecor's plugin) have dynamic TLS; our code's is
// static.
#define VALDRUNE_SANITIZER_TLS "intercept_tls_get_addr=0"

extern "C" {

const char* __asan_default_options()
{
    return VALDRUNE_SANITIZER_EXIT ":" VALDRUNE_SANITIZER_TLS;
}

const char* __lsan_default_options()
{
    return VALDRUNE_SANITIZER_EXIT ":" VALDRUNE_SANITIZER_TLS;
}

const char* __ubsan_default_options()
{
    return VALDRUNE_SANITIZER_EXIT ":print_stacktrace=1";
}

}  // extern "C"
