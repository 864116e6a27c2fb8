// The predefined data formats that the devices accept.
#pragma once

#include <dinput.h>

namespace platform::dinput8 {

enum class DataFormat { None, Keyboard, Mouse, Mouse2 };

// Which predefined format `format` is: the object itself or an identical copy.
// None for anything else (custom formats are not supported).
DataFormat RecogniseDataFormat(LPCDIDATAFORMAT format);
// The size GetDeviceState takes for the format.
DWORD DataFormatSize(DataFormat format);

}  // namespace platform::dinput8
