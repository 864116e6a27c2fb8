// What both systems' file reads share.
#include "files/regular_file.h"

#include <d3dx9.h>

namespace platform::files {

HRESULT LoaderResult(ReadStatus status)
{
    switch (status) {
        case ReadStatus::kOk:
            return D3D_OK;
        case ReadStatus::kTooLarge:
            return HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE);
        case ReadStatus::kOutOfMemory:
            return E_OUTOFMEMORY;
        // Covers kCannotOpen, kNotRegular and kReadFailed; a new status would also land here.
        default:
            return D3DXERR_INVALIDDATA;
    }
}

}  // namespace platform::files
