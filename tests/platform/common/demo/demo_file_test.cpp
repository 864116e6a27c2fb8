#include "demo/demo_file.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using platform::demo::Call;
using platform::demo::Demo;
using platform::demo::InputCall;
using platform::demo::InputDevice;

// Three frames the way the game makes them: acquisitions at start-up, a
// keyboard and a mouse read a frame, and a frame whose keyboard was lost and
// could not be acquired again.
Demo SampleDemo()
{
    Demo demo;
    demo.seed = 0x6553F00D;
    uint8_t keys[256] = {};
    uint8_t mouse[20] = {};
    demo.frames.emplace_back();
    demo.AddCall(InputDevice::kKeyboard, InputCall::kAcquire, 0, nullptr, 0);
    demo.AddCall(InputDevice::kMouse, InputCall::kAcquire, int32_t(0x80040200), nullptr, 0);
    keys[0x11] = 0x80;
    demo.AddCall(InputDevice::kKeyboard, InputCall::kGetState, 0, keys, sizeof keys);
    mouse[0] = 0xFE;
    mouse[1] = mouse[2] = mouse[3] = 0xFF;
    demo.AddCall(InputDevice::kMouse, InputCall::kGetState, 0, mouse, sizeof mouse);
    demo.frames.back().digest = 0x01020304;

    demo.frames.emplace_back();
    demo.frames.back().firstCall = uint32_t(demo.calls.size());
    keys[0x39] = 0x80;
    demo.AddCall(InputDevice::kKeyboard, InputCall::kGetState, 0, keys, sizeof keys);
    demo.AddCall(InputDevice::kMouse, InputCall::kGetState, 0, mouse, sizeof mouse);
    demo.frames.back().digest = 0xFFFFFFFF;

    demo.frames.emplace_back();
    demo.frames.back().firstCall = uint32_t(demo.calls.size());
    demo.AddCall(InputDevice::kKeyboard, InputCall::kGetState, int32_t(0x8007001E), nullptr, 0);
    demo.AddCall(InputDevice::kKeyboard, InputCall::kAcquire, int32_t(0x80070005), nullptr, 0);
    return demo;
}

std::vector<uint8_t> Encode(const Demo& demo)
{
    std::vector<uint8_t> file;
    std::string error;
    EXPECT_TRUE(platform::demo::EncodeDemo(demo, file, error)) << error;
    return file;
}

void PutU32(std::vector<uint8_t>& file, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) file[at + i] = uint8_t(value >> (8 * i));
}

// Makes the checksum right again after a field was changed on purpose.
void Reseal(std::vector<uint8_t>& file)
{
    uint32_t crc = platform::demo::Crc32(0, file.data(), 28);
    crc = platform::demo::Crc32(crc, file.data() + 32, file.size() - 32);
    PutU32(file, 28, crc);
}

TEST(DemoFileTest, RoundTripKeepsEveryCallAndDigest)
{
    const Demo demo = SampleDemo();
    const std::vector<uint8_t> file = Encode(demo);
    Demo back;
    std::string error;
    ASSERT_TRUE(platform::demo::DecodeDemo(file.data(), file.size(), back, error)) << error;
    EXPECT_EQ(back.seed, demo.seed);
    ASSERT_EQ(back.frames.size(), demo.frames.size());
    for (size_t f = 0; f < demo.frames.size(); ++f) {
        EXPECT_EQ(back.frames[f].callCount, demo.frames[f].callCount) << "frame " << f;
        EXPECT_EQ(back.frames[f].digest, demo.frames[f].digest) << "frame " << f;
    }
    ASSERT_EQ(back.calls.size(), demo.calls.size());
    for (size_t i = 0; i < demo.calls.size(); ++i) {
        const Call& a = demo.calls[i];
        const Call& b = back.calls[i];
        EXPECT_EQ(a.device, b.device) << "call " << i;
        EXPECT_EQ(a.call, b.call) << "call " << i;
        EXPECT_EQ(a.result, b.result) << "call " << i;
        ASSERT_EQ(a.dataSize, b.dataSize) << "call " << i;
        EXPECT_EQ(std::memcmp(demo.DataOf(a), back.DataOf(b), a.dataSize), 0) << "call " << i;
    }
}

TEST(DemoFileTest, LongPlayStaysSmall)
{
    // Ten minutes at 60 frames per second, a key changing now and then and
    // the mouse moving every frame.
    Demo demo;
    uint8_t keys[256] = {};
    uint8_t mouse[20] = {};
    for (uint32_t f = 0; f < 36000; ++f) {
        demo.frames.emplace_back();
        demo.frames.back().firstCall = uint32_t(demo.calls.size());
        if (f % 90 == 0)
            keys[0x11 + (f / 90) % 3] ^= 0x80;
        mouse[0] = uint8_t((f * 7) % 5);
        demo.AddCall(InputDevice::kKeyboard, InputCall::kGetState, 0, keys, sizeof keys);
        demo.AddCall(InputDevice::kMouse, InputCall::kGetState, 0, mouse, sizeof mouse);
        demo.frames.back().digest = f * 2654435761u;
    }
    EXPECT_LT(Encode(demo).size(), size_t(1) << 20);
}

TEST(DemoFileTest, RefusesDamagedFilesWithTheReason)
{
    const std::vector<uint8_t> good = Encode(SampleDemo());
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        const char* reason;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, "not a demo file"});
    cases.push_back({"header cut", std::vector<uint8_t>(good.begin(), good.begin() + 20), "truncated"});
    cases.push_back({"records cut", std::vector<uint8_t>(good.begin(), good.end() - 3), "truncated"});
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    cases.push_back({"byte appended", longer, "longer than its header says"});
    std::vector<uint8_t> magic = good;
    magic[0] = 'X';
    cases.push_back({"wrong magic", magic, "wrong magic number"});
    std::vector<uint8_t> version = good;
    PutU32(version, 8, 2);
    Reseal(version);
    cases.push_back({"newer version", version, "demo version 2 is not supported"});
    std::vector<uint8_t> flipped = good;
    flipped[good.size() - 1] ^= 0x40;
    cases.push_back({"record byte flipped", flipped, "checksum mismatch"});
    std::vector<uint8_t> seed = good;
    seed[12] ^= 1;
    cases.push_back({"seed changed", seed, "checksum mismatch"});
    std::vector<uint8_t> huge = good;
    PutU32(huge, 20, 0xFFFFFFF0u);
    Reseal(huge);
    cases.push_back({"record size past the limit", huge, "too large"});
    std::vector<uint8_t> frames = good;
    PutU32(frames, 16, 1000000);
    Reseal(frames);
    cases.push_back({"more frames than records", frames, "more frames than its records hold"});
    std::vector<uint8_t> fewer = good;
    PutU32(fewer, 16, 2);
    Reseal(fewer);
    cases.push_back({"records after the last frame", fewer, "records follow the last frame"});
    std::vector<uint8_t> unpacked = good;
    PutU32(unpacked, 20, 9999);
    Reseal(unpacked);
    cases.push_back({"wrong unpacked size", unpacked, "do not unpack"});

    for (const Case& c : cases) {
        Demo demo;
        std::string error;
        EXPECT_FALSE(platform::demo::DecodeDemo(c.file.data(), c.file.size(), demo, error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        EXPECT_TRUE(demo.frames.empty() && demo.calls.empty()) << c.name;
    }
}

// Frame records written by hand, for demos the encoder never makes: each
// call names its flags (1 the mouse, 2 a state read, 4 a state follows).
class Records {
public:
    Records& Frame(uint32_t calls)
    {
        Varint(calls);
        return *this;
    }
    Records& Call(uint8_t flags, uint32_t result)
    {
        bytes_.push_back(flags);
        U32(result);
        return *this;
    }
    // A state of `size` bytes with byte `changed` (if below size) set to
    // `value`.
    Records& State(uint32_t size, uint32_t changed = ~0u, uint8_t value = 1)
    {
        Varint(size);
        Varint(changed < size ? 1 : 0);
        if (changed < size) {
            Varint(changed);
            bytes_.push_back(value);
        }
        return *this;
    }
    Records& Digest(uint32_t digest)
    {
        U32(digest);
        return *this;
    }
    // The file: a valid header naming `frames` frames before the packed
    // records; `unpackedSize` given, the header names that size instead.
    std::vector<uint8_t> File(uint32_t frames, uint32_t unpackedSize = 0) const
    {
        uLongf packedSize = compressBound(uLong(bytes_.size()));
        std::vector<uint8_t> file(32 + packedSize);
        EXPECT_EQ(compress2(file.data() + 32, &packedSize, bytes_.data(), uLong(bytes_.size()), 1), Z_OK);
        file.resize(32 + packedSize);
        std::memcpy(file.data(), "VLDRDEMO", 8);
        PutU32(file, 8, platform::demo::kDemoVersion);
        PutU32(file, 12, 1);
        PutU32(file, 16, frames);
        PutU32(file, 20, unpackedSize ? unpackedSize : uint32_t(bytes_.size()));
        PutU32(file, 24, uint32_t(packedSize));
        Reseal(file);
        return file;
    }

private:
    void Varint(uint32_t value)
    {
        for (; value >= 0x80; value >>= 7) bytes_.push_back(uint8_t(value | 0x80));
        bytes_.push_back(uint8_t(value));
    }
    void U32(uint32_t value)
    {
        for (int i = 0; i < 4; ++i) bytes_.push_back(uint8_t(value >> (8 * i)));
    }
    std::vector<uint8_t> bytes_;
};

constexpr uint8_t kKeys = 2 | 4;
constexpr uint8_t kMouse = 1 | 2 | 4;
constexpr uint32_t kLost = 0x8007001E;

// Crafted demos with a correct checksum: each is refused when it is read,
// with its reason, before it takes memory past the limit or lets a read go
// without the state it asks for.
TEST(DemoFileTest, RefusesCraftedDemosWhenTheyAreRead)
{
    Records manyStates;
    // Each keyboard read changes a byte, so each keeps a 256-byte state: the
    // records are ten bytes a read, what they decode to 272.
    const uint32_t reads = uint32_t(platform::demo::kMaxDecodedBytes / 272) + 1000;
    manyStates.Frame(reads);
    for (uint32_t i = 0; i < reads; ++i) manyStates.Call(kKeys, 0).State(256, i % 256, uint8_t(i / 256 % 255 + 1));
    manyStates.Digest(0);

    const struct {
        const char* name;
        std::vector<uint8_t> file;
        const char* reason;
    } cases[] = {
        {"a successful keyboard read without its state", Records().Frame(1).Call(2, 0).Digest(0).File(1),
         "a successful state read carries no state"},
        {"a successful mouse read without its state", Records().Frame(1).Call(1 | 2, 0).Digest(0).File(1),
         "a successful state read carries no state"},
        {"an acquisition with a state", Records().Frame(1).Call(4, 0).State(256).Digest(0).File(1),
         "an acquisition carries a state"},
        {"a failed read with a state", Records().Frame(1).Call(kKeys, kLost).State(256).Digest(0).File(1),
         "a failed state read carries a state"},
        {"a keyboard state of 20 bytes", Records().Frame(1).Call(kKeys, 0).State(20).Digest(0).File(1),
         "a size its device never returns"},
        {"a mouse state of 256 bytes", Records().Frame(1).Call(kMouse, 0).State(256).Digest(0).File(1),
         "a size its device never returns"},
        {"states decoding past the limit", manyStates.File(1), "too large"},
        // Frames of five bytes each, the most the records limit allows: the
        // header alone is refused, before the records are unpacked.
        {"frames past the limit", Records().File(uint32_t(platform::demo::kMaxRecordBytes / 5), 0x7FFFFFF),
         "too large"},
    };
    for (const auto& c : cases) {
        Demo demo;
        std::string error;
        EXPECT_FALSE(platform::demo::DecodeDemo(c.file.data(), c.file.size(), demo, error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        EXPECT_TRUE(demo.frames.empty() && demo.calls.empty() && demo.data.empty()) << c.name;
    }
}

// What a play decodes to stays small: an unchanged state is kept once.
TEST(DemoFileTest, UnchangedStatesAreKeptOnce)
{
    Records records;
    for (int f = 0; f < 1000; ++f)
        records.Frame(3).Call(kKeys, 0).State(256).Call(kMouse, 0).State(16, f % 2).Call(2, kLost).Digest(f);
    const std::vector<uint8_t> file = records.File(1000);
    Demo demo;
    std::string error;
    ASSERT_TRUE(platform::demo::DecodeDemo(file.data(), file.size(), demo, error)) << error;
    ASSERT_EQ(demo.calls.size(), 3000u);
    // One keyboard state, and the mouse's two.
    EXPECT_EQ(demo.data.size(), 256u + 16u + 16u);
    EXPECT_EQ(demo.DataOf(demo.calls[1])[0], 1);
    EXPECT_EQ(demo.DataOf(demo.calls[1])[1], 0);
    EXPECT_EQ(demo.DataOf(demo.calls[3 * 999 + 1])[1], 1);
    EXPECT_LT(demo.DecodedBytes(), 64u * 1024);
}

}  // namespace
