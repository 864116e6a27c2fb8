#include "demo/demo_file.h"

#include <zlib.h>

#include <cstring>
#include <new>

namespace platform::demo {
namespace {

const uint8_t kMagic[8] = {'V', 'L', 'D', 'R', 'D', 'E', 'M', 'O'};

enum CallFlags : uint8_t {
    kFlagMouse = 1,
    kFlagGetState = 2,
    kFlagData = 4,
    kKnownFlags = 7,
};

void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

uint32_t GetU32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void PutVarint(std::vector<uint8_t>& out, uint32_t value)
{
    while (value >= 0x80) {
        out.push_back(uint8_t(value | 0x80));
        value >>= 7;
    }
    out.push_back(uint8_t(value));
}

// Reads the frame records back, refusing anything past their end.
class Reader {
public:
    Reader(const uint8_t* p, size_t size) : p_(p), end_(p + size) {}
    bool Byte(uint8_t& value)
    {
        if (p_ == end_)
            return false;
        value = *p_++;
        return true;
    }
    bool U32(uint32_t& value)
    {
        if (end_ - p_ < 4)
            return false;
        value = GetU32(p_);
        p_ += 4;
        return true;
    }
    bool Varint(uint32_t& value)
    {
        value = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            uint8_t byte;
            if (!Byte(byte))
                return false;
            if (shift == 28 && byte > 0x0F)
                return false;
            value |= uint32_t(byte & 0x7F) << shift;
            if (!(byte & 0x80))
                return true;
        }
        return false;
    }
    bool AtEnd() const { return p_ == end_; }

private:
    const uint8_t* p_;
    const uint8_t* end_;
};

bool Fail(std::string& error, const char* reason, Demo& demo)
{
    error = reason;
    demo = Demo();
    return false;
}

}  // namespace

bool Demo::AddCall(InputDevice device, InputCall call, int32_t result, const void* bytes, uint32_t size)
{
    Call entry;
    entry.device = device;
    entry.call = call;
    entry.result = result;
    entry.dataOffset = uint32_t(data.size());
    entry.dataSize = size;
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    uint32_t& last = lastState_[device == InputDevice::kMouse ? 1 : 0];
    bool stored = false;
    if (size > 0 && last != 0) {
        const Call& before = calls[last - 1];
        stored = before.dataSize == size && std::memcmp(DataOf(before), p, size) == 0;
        if (stored)
            entry.dataOffset = before.dataOffset;
    }
    const uint64_t added = sizeof(Call) + (stored ? 0 : size);
    if (DecodedBytes() + added > kMaxDecodedBytes)
        return false;
    calls.push_back(entry);
    if (size > 0 && !stored)
        data.insert(data.end(), p, p + size);
    if (size > 0)
        last = uint32_t(calls.size());
    ++frames.back().callCount;
    return true;
}

bool Demo::AddFrame()
{
    if (DecodedBytes() + sizeof(Frame) > kMaxDecodedBytes)
        return false;
    Frame frame;
    frame.firstCall = uint32_t(calls.size());
    frames.push_back(frame);
    return true;
}

const char* CheckCall(const Call& call)
{
    const bool stateRead = call.call == InputCall::kGetState && call.result >= 0;
    if (!stateRead)
        return call.dataSize == 0 ? nullptr
                                  : (call.call == InputCall::kAcquire ? "an acquisition carries a state"
                                                                      : "a failed state read carries a state");
    if (call.dataSize == 0)
        return "a successful state read carries no state";
    const bool sizeFits = call.device == InputDevice::kKeyboard
                              ? call.dataSize == kKeyboardStateBytes
                              : call.dataSize == kMouseStateBytes || call.dataSize == kMouseState2Bytes;
    return sizeFits ? nullptr : "a state read carries a state of a size its device never returns";
}

uint32_t Crc32(uint32_t crc, const uint8_t* bytes, size_t size)
{
    while (size > 0) {
        const uInt chunk = size > 0x40000000u ? 0x40000000u : uInt(size);
        crc = uint32_t(crc32(crc, bytes, chunk));
        bytes += chunk;
        size -= chunk;
    }
    return crc;
}

bool EncodeDemo(const Demo& demo, std::vector<uint8_t>& file, std::string& error)
{
    std::vector<uint8_t> records;
    // The previous state of each device, to store only the bytes that changed.
    std::vector<uint8_t> previous[2];
    try {
        for (const Frame& frame : demo.frames) {
            PutVarint(records, frame.callCount);
            for (uint32_t i = 0; i < frame.callCount; ++i) {
                const Call& call = demo.calls[frame.firstCall + i];
                uint8_t flags = 0;
                if (call.device == InputDevice::kMouse)
                    flags |= kFlagMouse;
                if (call.call == InputCall::kGetState)
                    flags |= kFlagGetState;
                if (call.dataSize > 0)
                    flags |= kFlagData;
                records.push_back(flags);
                PutU32(records, uint32_t(call.result));
                if (call.dataSize == 0)
                    continue;
                std::vector<uint8_t>& before = previous[call.device == InputDevice::kMouse ? 1 : 0];
                before.resize(call.dataSize, 0);
                const uint8_t* now = demo.DataOf(call);
                uint32_t changed = 0;
                for (uint32_t b = 0; b < call.dataSize; ++b) changed += now[b] != before[b] ? 1 : 0;
                PutVarint(records, call.dataSize);
                PutVarint(records, changed);
                for (uint32_t b = 0; b < call.dataSize; ++b) {
                    if (now[b] == before[b])
                        continue;
                    PutVarint(records, b);
                    records.push_back(now[b]);
                    before[b] = now[b];
                }
            }
            PutU32(records, frame.digest);
        }
        if (records.size() > kMaxRecordBytes) {
            error = "too many frames for one demo";
            return false;
        }
        uLongf packedSize = compressBound(uLong(records.size()));
        file.assign(kHeaderBytes + packedSize, 0);
        if (compress2(file.data() + kHeaderBytes, &packedSize, records.data(), uLong(records.size()), 9) != Z_OK) {
            error = "packing the frames failed";
            return false;
        }
        file.resize(kHeaderBytes + packedSize);
    } catch (const std::bad_alloc&) {
        error = "out of memory";
        return false;
    }
    std::memcpy(file.data(), kMagic, sizeof kMagic);
    const uint32_t fields[5] = {kDemoVersion, demo.seed, uint32_t(demo.frames.size()), uint32_t(records.size()),
                                uint32_t(file.size() - kHeaderBytes)};
    for (int i = 0; i < 5; ++i)
        for (int b = 0; b < 4; ++b) file[8 + 4 * i + b] = uint8_t(fields[i] >> (8 * b));
    uint32_t crc = Crc32(0, file.data(), 28);
    crc = Crc32(crc, file.data() + kHeaderBytes, file.size() - kHeaderBytes);
    for (int b = 0; b < 4; ++b) file[28 + b] = uint8_t(crc >> (8 * b));
    return true;
}

bool DecodeDemo(const uint8_t* bytes, size_t size, Demo& demo, std::string& error)
{
    demo = Demo();
    if (size < kHeaderBytes)
        return Fail(error,
                    size < sizeof kMagic || std::memcmp(bytes, kMagic, sizeof kMagic) != 0
                        ? "not a demo file (no demo header)"
                        : "truncated (the header is incomplete)",
                    demo);
    if (std::memcmp(bytes, kMagic, sizeof kMagic) != 0)
        return Fail(error, "not a demo file (wrong magic number)", demo);
    const uint32_t version = GetU32(bytes + 8);
    if (version != kDemoVersion) {
        error = "demo version " + std::to_string(version) + " is not supported (this game reads version " +
                std::to_string(kDemoVersion) + ")";
        demo = Demo();
        return false;
    }
    const uint32_t seed = GetU32(bytes + 12);
    const uint32_t frameCount = GetU32(bytes + 16);
    const uint32_t recordSize = GetU32(bytes + 20);
    const uint32_t packedSize = GetU32(bytes + 24);
    const uint32_t storedCrc = GetU32(bytes + 28);
    if (packedSize > kMaxFileBytes - kHeaderBytes || recordSize > kMaxRecordBytes)
        return Fail(error, "too large (its header names sizes past the limits)", demo);
    if (size - kHeaderBytes < packedSize)
        return Fail(error, "truncated (shorter than its header says)", demo);
    if (size - kHeaderBytes > packedSize)
        return Fail(error, "damaged (longer than its header says)", demo);
    uint32_t crc = Crc32(0, bytes, 28);
    crc = Crc32(crc, bytes + kHeaderBytes, packedSize);
    if (crc != storedCrc)
        return Fail(error, "damaged (checksum mismatch)", demo);
    // Each frame takes at least five bytes: a call count and a digest.
    if (uint64_t(frameCount) * 5 > recordSize)
        return Fail(error, "damaged (more frames than its records hold)", demo);
    const std::string tooLarge = "too large (it holds more than the " + std::to_string(kMaxDecodedBytes >> 20) +
                                 " MiB of frames, calls and states a demo may hold)";
    if (uint64_t(frameCount) * sizeof(Frame) > kMaxDecodedBytes)
        return Fail(error, tooLarge.c_str(), demo);

    std::vector<uint8_t> records;
    try {
        records.resize(recordSize);
        uLongf unpacked = recordSize;
        if (uncompress(records.data(), &unpacked, bytes + kHeaderBytes, packedSize) != Z_OK || unpacked != recordSize)
            return Fail(error, "damaged (the frame records do not unpack)", demo);

        demo.seed = seed;
        demo.frames.reserve(frameCount);
        std::vector<uint8_t> previous[2];
        Reader in(records.data(), records.size());
        for (uint32_t f = 0; f < frameCount; ++f) {
            uint32_t callCount;
            if (!in.Varint(callCount))
                return Fail(error, "damaged (a frame record is cut short)", demo);
            // Each call takes at least five bytes.
            if (uint64_t(callCount) * 5 > recordSize)
                return Fail(error, "damaged (a frame holds more calls than the records)", demo);
            if (!demo.AddFrame())
                return Fail(error, tooLarge.c_str(), demo);
            for (uint32_t c = 0; c < callCount; ++c) {
                uint8_t flags;
                uint32_t result;
                if (!in.Byte(flags) || !in.U32(result))
                    return Fail(error, "damaged (a call record is cut short)", demo);
                if (flags & ~kKnownFlags)
                    return Fail(error, "damaged (a call record has unknown flags)", demo);
                const InputDevice device = (flags & kFlagMouse) ? InputDevice::kMouse : InputDevice::kKeyboard;
                const InputCall kind = (flags & kFlagGetState) ? InputCall::kGetState : InputCall::kAcquire;
                Call call;
                call.device = device;
                call.call = kind;
                call.result = int32_t(result);
                if (!(flags & kFlagData)) {
                    if (const char* wrong = CheckCall(call))
                        return Fail(error, ("damaged (" + std::string(wrong) + ")").c_str(), demo);
                    if (!demo.AddCall(device, kind, int32_t(result), nullptr, 0))
                        return Fail(error, tooLarge.c_str(), demo);
                    continue;
                }
                uint32_t dataSize, changed;
                if (!in.Varint(dataSize) || !in.Varint(changed))
                    return Fail(error, "damaged (a state record is cut short)", demo);
                if (dataSize == 0 || dataSize > kMaxCallData || changed > dataSize)
                    return Fail(error, "damaged (a state record has an impossible size)", demo);
                call.dataSize = dataSize;
                if (const char* wrong = CheckCall(call))
                    return Fail(error, ("damaged (" + std::string(wrong) + ")").c_str(), demo);
                std::vector<uint8_t>& state = previous[device == InputDevice::kMouse ? 1 : 0];
                state.resize(dataSize, 0);
                uint32_t last = 0;
                for (uint32_t i = 0; i < changed; ++i) {
                    uint32_t offset;
                    uint8_t value;
                    if (!in.Varint(offset) || !in.Byte(value))
                        return Fail(error, "damaged (a state record is cut short)", demo);
                    // Offsets ascend, so every changed byte is named once.
                    if (offset >= dataSize || (i > 0 && offset <= last))
                        return Fail(error, "damaged (a state record names a byte twice or out of range)", demo);
                    last = offset;
                    state[offset] = value;
                }
                if (!demo.AddCall(device, kind, int32_t(result), state.data(), dataSize))
                    return Fail(error, tooLarge.c_str(), demo);
            }
            if (!in.U32(demo.frames.back().digest))
                return Fail(error, "damaged (a frame record is cut short)", demo);
        }
        if (!in.AtEnd())
            return Fail(error, "damaged (records follow the last frame)", demo);
    } catch (const std::bad_alloc&) {
        return Fail(error, "out of memory while reading it", demo);
    }
    return true;
}

}  // namespace platform::demo
