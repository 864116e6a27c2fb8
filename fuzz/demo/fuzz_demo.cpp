// libFuzzer entry point over the demo file reader. An input is read three
// ways: as a whole file; as a file whose checksum is made right first, so
// that damaged sizes and records get past it; and as unpacked frame records,
// packed behind a valid header, so that the record parser sees them directly.
// Whatever decodes must encode again to a file that decodes to the same demo.
#include "demo/demo_file.h"

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using platform::demo::Demo;

void PutU32(uint8_t* p, uint32_t value)
{
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(value >> (8 * i));
}

void FixChecksum(std::vector<uint8_t>& file)
{
    uint32_t crc = platform::demo::Crc32(0, file.data(), 28);
    crc = platform::demo::Crc32(crc, file.data() + 32, file.size() - 32);
    PutU32(file.data() + 28, crc);
}

bool Same(const Demo& a, const Demo& b)
{
    if (a.seed != b.seed || a.frames.size() != b.frames.size() || a.calls.size() != b.calls.size())
        return false;
    for (size_t i = 0; i < a.frames.size(); ++i)
        if (a.frames[i].callCount != b.frames[i].callCount || a.frames[i].digest != b.frames[i].digest)
            return false;
    for (size_t i = 0; i < a.calls.size(); ++i) {
        const auto& x = a.calls[i];
        const auto& y = b.calls[i];
        if (x.device != y.device || x.call != y.call || x.result != y.result || x.dataSize != y.dataSize ||
            (x.dataSize > 0 && std::memcmp(a.DataOf(x), b.DataOf(y), x.dataSize) != 0))
            return false;
    }
    return true;
}

void Check(const std::vector<uint8_t>& file)
{
    Demo demo;
    std::string error;
    if (!platform::demo::DecodeDemo(file.data(), file.size(), demo, error)) {
        if (error.empty() || !demo.frames.empty())
            std::abort();
        return;
    }
    std::vector<uint8_t> again;
    if (!platform::demo::EncodeDemo(demo, again, error))
        std::abort();
    Demo back;
    if (!platform::demo::DecodeDemo(again.data(), again.size(), back, error) || !Same(demo, back))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t mode = data[0] % 3;
    std::vector<uint8_t> input(data + 1, data + size);
    if (mode == 0) {
        Check(input);
    } else if (mode == 1) {
        if (input.size() >= 32)
            FixChecksum(input);
        Check(input);
    } else {
        // The first four bytes give the frame count; the rest are the records.
        if (input.size() < 4)
            return 0;
        const uint32_t frames =
            uint32_t(input[0]) | uint32_t(input[1]) << 8 | uint32_t(input[2]) << 16 | uint32_t(input[3]) << 24;
        const std::vector<uint8_t> records(input.begin() + 4, input.end());
        uLongf packedSize = compressBound(uLong(records.size()));
        std::vector<uint8_t> file(32 + packedSize);
        if (compress2(file.data() + 32, &packedSize, records.data(), uLong(records.size()), 1) != Z_OK)
            return 0;
        file.resize(32 + packedSize);
        std::memcpy(file.data(), "VLDRDEMO", 8);
        PutU32(file.data() + 8, platform::demo::kDemoVersion);
        PutU32(file.data() + 12, 12345);
        PutU32(file.data() + 16, frames);
        PutU32(file.data() + 20, uint32_t(records.size()));
        PutU32(file.data() + 24, uint32_t(packedSize));
        FixChecksum(file);
        Check(file);
    }
    return 0;
}
