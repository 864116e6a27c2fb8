// What fuzz_demo_play and its seed maker share: the layout of the target's
// inputs, and the one draw the target makes each frame from the states it
// read, whose digest a demo must hold to stay in sync.
//
// An input that begins with the demo magic is a whole demo file. Any other
// input is a mode byte (its low two bits) and a body:
//   0  the body is a whole file
//   1  the body is a file whose checksum is made right first
//   2  the body is a frame count (u32) and unpacked frame records, packed
//      behind a valid header
//   3  the body is a frame count (u32), a repeat count (u32), a prefix and a
//      suffix (each a u16 size and its bytes), and a chunk (the rest): the
//      frame records are the prefix, the chunk repeated and the suffix, so
//      that a few bytes make records of up to kMaxRepeatedRecords: plays of
//      thousands of frames.
#pragma once

#include "demo/demo_file.h"

#include <d3d9.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace demo_play {

constexpr uint8_t kModeWholeFile = 0;
constexpr uint8_t kModeResealed = 1;
constexpr uint8_t kModeRecords = 2;
constexpr uint8_t kModeRepeated = 3;
// Long plays from a few bytes, but far from the decoded-size limit: decoding
// to the limit takes seconds, which mutated copies of such an input would
// spend on every run. Whole files reach the limit (make_seeds.cpp).
constexpr size_t kMaxRepeatedRecords = size_t(4) << 20;

inline void PutU32(uint8_t* p, uint32_t value)
{
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(value >> (8 * i));
}

inline void AppendU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

inline void AppendVarint(std::vector<uint8_t>& out, uint32_t value)
{
    while (value >= 0x80) {
        out.push_back(uint8_t(value | 0x80));
        value >>= 7;
    }
    out.push_back(uint8_t(value));
}

inline uint32_t GetU32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// A mode 3 input.
inline std::vector<uint8_t> RepeatedInput(uint32_t frames, uint32_t repeat, const std::vector<uint8_t>& prefix,
                                          const std::vector<uint8_t>& suffix, const std::vector<uint8_t>& chunk)
{
    std::vector<uint8_t> input{kModeRepeated};
    AppendU32(input, frames);
    AppendU32(input, repeat);
    for (const std::vector<uint8_t>* piece : {&prefix, &suffix}) {
        input.push_back(uint8_t(piece->size()));
        input.push_back(uint8_t(piece->size() >> 8));
        input.insert(input.end(), piece->begin(), piece->end());
    }
    input.insert(input.end(), chunk.begin(), chunk.end());
    return input;
}

// The draw a frame makes: `keys` (256 bytes) when the keyboard read
// succeeded, `mouse` (`mouseSize` bytes) when the mouse read did too, else
// null. Every byte read decides something, so a state the read left
// unwritten shows.
struct Draw {
    D3DMATRIX world;
    uint32_t type;
    uint32_t count;
};

inline Draw FrameDraw(const uint8_t* keys, const uint8_t* mouse, uint32_t mouseSize)
{
    Draw draw{};
    for (int i = 0; i < 4; ++i) draw.world.m[i][i] = 1.0f;
    draw.type = keys ? (mouse ? D3DPT_TRIANGLELIST : D3DPT_LINELIST) : D3DPT_POINTLIST;
    uint32_t pressed = 0;
    if (keys) {
        for (int key = 0; key < 256; ++key) {
            if (keys[key] & 0x80) {
                ++pressed;
                draw.world.m[(key / 4) % 4][key % 4] += float(key);
            } else if (keys[key] != 0) {
                // Only the high bit is the key; a game ignores the rest.
                draw.world.m[3][3] += 0.5f;
            }
        }
    }
    if (mouse) {
        int32_t axes[3];
        std::memcpy(axes, mouse, sizeof axes);
        draw.world.m[3][0] += float(axes[0]);
        draw.world.m[3][1] += float(axes[1]);
        draw.world.m[3][2] += axes[2] > 0 ? 1.0f : axes[2] < 0 ? -1.0f : 0.0f;
        for (uint32_t button = 12; button < mouseSize; ++button)
            if (mouse[button] & 0x80)
                pressed += 1000;
    }
    draw.count = pressed;
    return draw;
}

// The frame digest of one draw, as the session computes it from NoteDraw.
inline uint32_t DrawDigest(const Draw& draw)
{
    platform::demo::Digest digest;
    digest.AddValue(draw.world);
    digest.AddValue(draw.type);
    digest.AddValue(draw.count);
    return digest.Value();
}

}  // namespace demo_play
