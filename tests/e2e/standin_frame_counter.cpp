// The stand-in's frame counter: when E2E_FRAME_COUNT_FILE names a file, the
// number of frames presented so far is written there every 20 frames, so that
// a test can see frames keep coming.
#include "hooked_direct3d.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct FrameCounter {
    FrameCounter()
    {
        // Tens of thousands of frames a second: count the calls, keep none.
        apploop::Device().SetRecording(false);
        const char* path = std::getenv("E2E_FRAME_COUNT_FILE");
        if (!path || !*path)
            return;
        apploop::SetHook([file = std::string(path), frames = 0L](const char* method) mutable {
            if (std::strcmp(method, "Present") != 0 || ++frames % 20 != 0)
                return;
            // Written aside and renamed, so that a reader never sees a half-written file.
            const std::string aside = file + ".new";
            if (std::FILE* out = std::fopen(aside.c_str(), "w")) {
                std::fprintf(out, "%ld\n", frames);
                std::fclose(out);
                std::rename(aside.c_str(), file.c_str());
            }
        });
    }
};

const FrameCounter counter;

}  // namespace
