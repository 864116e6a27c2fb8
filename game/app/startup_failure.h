#pragma once

// Start-up failure reporting for every layer: the terrain, the meshes and the
// HP bars record here why loading failed. It includes nothing of the game, so
// the lower folders may include it from app/.

#include <windows.h>

#include <string>

// Start-up failures end the game with one line on standard error. The part
// that fails records what failed here; App::Run prints it.
void SetStartupFailure(const std::string& what);
// The recorded failure, or an empty string.
const std::string& GetStartupFailure();
// "PATH: REASON" for a file that could not be loaded: the system's reason when
// the file cannot be opened, otherwise that its contents were refused.
std::string DescribeFileFailure(const char* path, HRESULT result);
// "WHAT: REASON" with the system's text for a Win32 error code, or WHAT alone
// when the system has no text for it.
std::string DescribeSystemFailure(const char* what, DWORD error);
