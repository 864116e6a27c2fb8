// The layer between the game and the Direct3D 9 and DirectInput 8 objects of
// either build (the system's on Windows, ours on Linux), which adds what the
// platform adds to them:
//   - the Direct3D device's presentation (extras/presentation.h): Present
//     holds each frame to the frame limit and counts the frames shown for
//     the statistics; the presentation interval follows the vertical-sync
//     setting at creation and at each reset, while the program's own
//     parameters keep the interval it asked for;
//   - demos (demo/demo_session.h): the first CreateDevice starts the
//     session, each draw the inner device took adds to the frame's digest,
//     each frame it presented ends one; the input devices' Acquire and
//     GetDeviceState are recorded, or answered from the demo without the
//     inner device (the system mouse is the demo's mouse, any other device
//     its keyboard).
// A draw or a frame counts for a demo only when the inner device took it.
//
// Each object of the layer holds one reference on the inner object it stands
// for and hands it every other call as it is. It answers QueryInterface for
// IUnknown and its own interface with itself, and for nothing else. A device
// answers GetDirect3D with the layer's object that created it. What the
// inner objects hand out (textures, buffers, surfaces, swap chains) is
// theirs, unwrapped, and a swap chain's own Present is not held.
#pragma once

#include <d3d9.h>
#ifndef DIRECTINPUT_VERSION
#define DIRECTINPUT_VERSION 0x0800
#endif
#include <dinput.h>

namespace platform::extras {

// Told, on the calling thread, when the layer begins to stand for a device:
// `inner` is the device created behind it, `outer` the object the program
// gets; and told again with a null `outer` when that object goes, before the
// layer lets go of `inner`.
using DeviceHook = void (*)(IDirect3DDevice9* inner, IDirect3DDevice9* outer);

// The layer's object for `inner`, taking over the caller's reference on it;
// null, with `inner` released, when there is no memory for it. `onDevice`,
// when given, is told of each device.
IDirect3D9* WrapDirect3D(IDirect3D9* inner, DeviceHook onDevice = nullptr);

// The layer's object for `inner`, as WrapDirect3D. `onPlayedCall`, when
// given, runs after each input call a demo answered in the inner device's
// place, on the calling thread.
IDirectInput8A* WrapDirectInput(IDirectInput8A* inner, void (*onPlayedCall)() = nullptr);

// The device behind `device` when it is one of the layer's; else `device`.
// No reference is added.
IDirect3DDevice9* InnerDevice(IDirect3DDevice9* device);

// A look at each frame a device of the layer presents, for the tools that
// check what the game draws (tools/programs/framegrab); the game sets none.
// Called at each Present, before the frame is held to the limit and
// presented, on the presenting thread: with the inner device, whose back
// buffer holds the finished frame, and the number of the frame (1 for the
// first Present of the process).
using PresentHook = void (*)(IDirect3DDevice9* device, unsigned long long frame);

// Sets the hook; nullptr removes it.
void SetPresentHook(PresentHook hook);

}  // namespace platform::extras
