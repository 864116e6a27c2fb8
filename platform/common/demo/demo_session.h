// Demo recording and playback for the process, below the game: the
// generator's seed, the keyboard and mouse calls and a digest of each frame's
// drawing are recorded or played back where the platform answers them.
// settings::kDemoRecord (settings/registry.h) names the file a recording is
// written to when the process ends (a new file renamed into place);
// settings::kDemoPlay the file played back: the seed and every input call
// come from it, and each frame's digest is checked. The settings are read
// once, when the first Direct3D device is created; a demo that cannot be
// played, or a path that a recording could not be written to (not a regular
// file, or no file can be made beside it), ends the process there, with
// status 1 and one line naming the file and the reason. A recording whose
// file fails to be written at the end says so and ends the process with
// status 1.
// The session's lines ("demo: FILE: ...") go to standard error, or where
// SetHost sends them.
#pragma once

#include "demo/demo_file.h"
#include "settings/registry.h"

#include <d3d9.h>

namespace platform::demo {

// For a program whose settings do not all come from the environment, or
// that keeps its lines elsewhere too: Start reads the settings through
// `lookup` (a value or null, as getenv gives) and the session prints its
// lines, without their newline, through `printLine`. Null restores the
// environment, or standard error. Called before the first device is made.
void SetHost(const char* (*lookup)(const char* name), void (*printLine)(const char* line));

// For tests and fuzzing: forgets the session (what it recorded or played,
// and that it started), so that the next Start reads the settings again.
// The exit handler, once registered, stays and finishes the session then
// current.
void Reset();

// Whether a demo is being recorded or played (after Start).
bool Active();

// Reads the settings and, for playback, the file; safe to call again.
void Start();

// During playback, answers an input call from the demo and returns true: the
// recorded result and, for a state read, the recorded state in `data`.
bool PlayCall(InputDevice device, InputCall call, void* data, uint32_t size, HRESULT& result);
// During recording, keeps a call the live device answered.
void RecordCall(InputDevice device, InputCall call, HRESULT result, const void* data, uint32_t size);

// Adds one draw to the frame's digest: the world transform, the primitive
// type and the number of vertices or indices drawn.
void NoteDraw(const D3DMATRIX& world, uint32_t type, uint32_t count);
// Adds vertices drawn from the program's memory (sprites, for one) to it:
// `count` vertices `stride` bytes apart from `vertices`, the last of them
// ending with its own `vertexSize` bytes (which may be fewer than the stride).
void NoteVertices(const void* vertices, uint32_t count, uint32_t stride, uint32_t vertexSize);
// Adds `count` 16-bit or 32-bit indices from the program's memory to it.
void NoteIndices(const void* indices, uint32_t count, bool index32);

// The frame was presented: recording closes it; playback checks its digest,
// and ends the program (through its message loop) at the demo's end or at
// the first frame that is out of sync.
void FrameEnd();

}  // namespace platform::demo
