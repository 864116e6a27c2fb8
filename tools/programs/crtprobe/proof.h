// crtprobe's comparisons of the portable maths (crt/runtime_maths.h) with the
// runtime they stand for, over every float or over large sets of atan2
// pairs, on all the processors given. The reference is the x87 on Linux
// (crt/x87_reference.h, in the game's precision control) and the runtime
// itself on Windows (in the control word the Direct3D device left on the
// main thread, which every worker thread takes).
#pragma once

namespace crtprobe {

// `crtprobe prove ...` with its arguments after "prove"; returns the exit
// status: 0 when no result the game can see differs, 1 when one does, 2 on a
// usage error, 77 where there is nothing to compare with.
int Prove(int argc, char** argv);

}  // namespace crtprobe
