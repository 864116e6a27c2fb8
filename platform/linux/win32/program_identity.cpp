#include "win32/program_identity.h"

namespace platform::win32 {
namespace {

// In a function, so that it exists whenever a static initialiser registers.
ProgramIdentity& Registered()
{
    static ProgramIdentity identity;
    return identity;
}

}  // namespace

bool RegisterProgramIdentity(const ProgramIdentity& identity)
{
    Registered() = identity;
    return true;
}

const ProgramIdentity& RegisteredProgramIdentity()
{
    return Registered();
}

}  // namespace platform::win32
