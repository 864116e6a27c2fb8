// A Direct3D 9 for running the real App without a graphics device: a program
// that links this library gets its Direct3DCreate9 in place of the platform's,
// and with it an object whose devices hand every call to one recording device
// after telling a hook the method's name.
#pragma once

#include "recording_device/recording_device.h"

#include <d3d9.h>

#include <functional>
#include <vector>

namespace apploop {

using Hook = std::function<void(const char* method)>;

using DeviceCreation = testsupport::DeviceCreation;

// The recording device behind every device handed out, and the hook, which
// runs on the calling thread before each device method.
testsupport::RecordingDevice& Device();
void SetHook(Hook hook);
// How many times the program called Direct3DCreate9.
int CreateCount();
// Every CreateDevice call so far, in order.
const std::vector<DeviceCreation>& DeviceCreations();
// Makes the next `count` CreateDevice calls fail with D3DERR_NOTAVAILABLE, as
// on a machine without the device type or vertex processing asked for.
void FailNextDeviceCreations(int count);

}  // namespace apploop
