#include "load_reason.h"

#include "d3dx9/xfile/xfile_reader.h"

std::string LastLoadReason()
{
    return platform::xfile::LastLoadMessage();
}
