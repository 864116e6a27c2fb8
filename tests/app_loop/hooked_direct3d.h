// A Direct3D 9 for running the real App without a graphics device: the
// program's calls to Direct3DCreate9 are redirected at link time (ld --wrap)
// to an object whose devices hand every call to one recording device after
// telling a hook the method's name.
#pragma once

#include "recording_device.h"

#include <d3d9.h>

#include <functional>

namespace apploop {

using Hook = std::function<void(const char* method)>;

// The recording device behind every device handed out, and the hook, which
// runs on the calling thread before each device method.
testsupport::RecordingDevice& Device();
void SetHook(Hook hook);
// How many times the program called Direct3DCreate9.
int CreateCount();

}  // namespace apploop
