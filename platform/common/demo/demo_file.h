// The demo file: the seed a play gave the generator, every keyboard and mouse
// call the play made and what it returned, frame by frame, and a digest of
// what each frame drew. Encoding and decoding only; no file system, no
// platform state, so the game, the tools and the fuzz target share it.
//
// Layout, little-endian:
//   0  8 bytes  magic "VLDRDEMO"
//   8  u32      version (kDemoVersion)
//   12 u32      the seed
//   16 u32      the number of frames
//   20 u32      the size of the frame records, unpacked
//   24 u32      the size of the packed frame records that follow the header
//   28 u32      CRC-32 of bytes 0..27 and of the packed records
//   32 ...      the frame records, zlib-packed
// The file ends with the packed records: a longer or shorter file is damaged.
// Demos are shared, so a file is read as input from anyone: every size is
// checked before it is used, and what a file may decode to is bounded.
// A frame record: the number of calls (varint); per call a byte of flags
// (bit 0: the mouse, else the keyboard; bit 1: a state read, else an
// acquisition; bit 2: data follows), the result (u32), and for data its size
// (varint) and the bytes that differ from the previous data of the same device
// (varint count, then varint offset and the byte for each); last the frame's
// digest (u32).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::demo {

constexpr uint32_t kDemoVersion = 1;
constexpr size_t kHeaderBytes = 32;
// Ten minutes at a thousand frames per second packs to far less than this.
constexpr uint64_t kMaxFileBytes = uint64_t(64) << 20;
constexpr uint64_t kMaxRecordBytes = uint64_t(128) << 20;
// What a demo may take once read: its frames, calls and state bytes
// (Demo::DecodedBytes). A play of the game takes about 64 bytes a frame (an
// unchanged state is kept once), so this holds some two million frames: nine
// hours at 60 frames per second. Decoding checks it before each allocation,
// and recording stops when it is reached, so every recording can be played.
// Below 4 GiB, so that no 32-bit offset into the calls or the data can wrap.
constexpr uint64_t kMaxDecodedBytes = uint64_t(128) << 20;
// The states a successful read returns: the keyboard's 256 bytes, and the
// mouse's 16 (DIMOUSESTATE) or 20 (DIMOUSESTATE2).
constexpr size_t kMaxCallData = 256;
constexpr uint32_t kKeyboardStateBytes = 256;
constexpr uint32_t kMouseStateBytes = 16;
constexpr uint32_t kMouseState2Bytes = 20;

enum class InputDevice : uint8_t { kKeyboard = 0, kMouse = 1 };
enum class InputCall : uint8_t { kAcquire = 0, kGetState = 1 };

struct Call {
    InputDevice device = InputDevice::kKeyboard;
    InputCall call = InputCall::kAcquire;
    int32_t result = 0;
    // Where the returned state lies in Demo::data; dataSize 0: none.
    uint32_t dataOffset = 0;
    uint32_t dataSize = 0;
};

struct Frame {
    uint32_t firstCall = 0;
    uint32_t callCount = 0;
    uint32_t digest = 0;
};

struct Demo {
    uint32_t seed = 0;
    std::vector<Frame> frames;
    std::vector<Call> calls;
    std::vector<uint8_t> data;

    // Appends a call to the last frame (which must exist); `bytes` may be null
    // when `size` is 0. A state equal to the device's previous one is not
    // stored again. False, with nothing added, when the call would take the
    // demo past kMaxDecodedBytes.
    bool AddCall(InputDevice device, InputCall call, int32_t result, const void* bytes, uint32_t size);
    // Appends an empty frame after the last; false, with nothing added, when
    // it would take the demo past kMaxDecodedBytes.
    bool AddFrame();
    const uint8_t* DataOf(const Call& call) const { return data.data() + call.dataOffset; }
    // The bytes the frames, calls and states take.
    uint64_t DecodedBytes() const
    {
        return uint64_t(frames.size()) * sizeof(Frame) + uint64_t(calls.size()) * sizeof(Call) + data.size();
    }

private:
    // Per device, 1 + the index of its last call with a state; 0: none yet.
    uint32_t lastState_[2] = {0, 0};
};

// Whether a call as recorded can be played: a successful state read carries
// a state of a size its device returns, and nothing else carries one. Null
// when it can, else why not.
const char* CheckCall(const Call& call);

// The whole file for `demo`; false (with `error`) only when packing failed.
bool EncodeDemo(const Demo& demo, std::vector<uint8_t>& file, std::string& error);

// Reads a whole file; on failure `error` says why in a few words, for a line
// after the file's name, and `demo` is left empty.
bool DecodeDemo(const uint8_t* bytes, size_t size, Demo& demo, std::string& error);

// CRC-32 (the zlib polynomial) of `size` bytes, continuing from `crc`.
uint32_t Crc32(uint32_t crc, const uint8_t* bytes, size_t size);

// The frame digest: 32-bit FNV-1a, fed with whatever the frame drew.
class Digest {
public:
    void Add(const void* bytes, size_t size)
    {
        const uint8_t* p = static_cast<const uint8_t*>(bytes);
        for (size_t i = 0; i < size; ++i) {
            value_ ^= p[i];
            value_ *= 16777619u;
        }
    }
    template <class T>
    void AddValue(const T& value)
    {
        Add(&value, sizeof value);
    }
    uint32_t Value() const { return value_; }
    void Reset() { value_ = 2166136261u; }

private:
    uint32_t value_ = 2166136261u;
};

}  // namespace platform::demo
