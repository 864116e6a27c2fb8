// Demo recording and playback for the process, below the game: the
// generator's seed, the keyboard and mouse calls and a digest of each frame's
// drawing are recorded or played back where the platform answers them.
//   VALDRUNE_DEMO_RECORD=FILE  records the play into FILE, written when the
//                              process ends (a new file renamed into place)
//   VALDRUNE_DEMO_PLAY=FILE    plays FILE back: the seed and every input call
//                              come from it; each frame's digest is checked
// An empty value counts as unset. The settings are read once, when the first
// Direct3D device is created; a demo that cannot be played ends the process
// there, with status 1 and one line naming the file and the reason.
#pragma once

#include "demo/demo_file.h"

#include <d3d9.h>

namespace platform::demo {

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
// Adds vertices drawn from the program's memory (sprites, for one) to it.
void NoteVertices(const void* vertices, size_t bytes);

// The frame was presented: recording closes it; playback checks its digest,
// and ends the program (through its message loop) at the demo's end or at
// the first frame that is out of sync.
void FrameEnd();

}  // namespace platform::demo
