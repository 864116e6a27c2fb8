// What the method tables (direct3d9_methods.h, dinput8_methods.h) are
// expanded with. A table is a macro of two macros, TABLE(GAME, SDK), whose
// entries each read M(return type, name, (parameters), (the parameters'
// names)): a class expands the methods it needs by passing, for each kind
// of entry, a macro that writes one method, or VALDRUNE_NO_METHOD to leave
// that kind out.
#pragma once

// Leaves an entry out.
#define VALDRUNE_NO_METHOD(Return, Name, Parameters, Arguments)

// Expands with M every method this build's headers declare: all of them
// under the SDK's headers, the game's under ours.
#ifdef _WIN32
#define VALDRUNE_HEADER_METHODS(TABLE, M) TABLE(M, M)
#else
#define VALDRUNE_HEADER_METHODS(TABLE, M) TABLE(M, VALDRUNE_NO_METHOD)
#endif

// The declaration of a method that overrides the interface's; a class that
// declares an entry its interface lacks does not compile.
#define VALDRUNE_DECLARE_OVERRIDE(Return, Name, Parameters, Arguments) \
    Return STDMETHODCALLTYPE Name Parameters override;

// The name of the method, as a string, followed by a comma.
#define VALDRUNE_METHOD_NAME(Return, Name, Parameters, Arguments) #Name,
