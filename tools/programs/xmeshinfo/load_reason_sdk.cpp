#include "load_reason.h"

std::string LastLoadReason()
{
    // The SDK's D3DX reports only the HRESULT.
    return std::string();
}
