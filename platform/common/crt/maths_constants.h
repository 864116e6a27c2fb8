// The constants of the runtime's maths (crt/runtime_maths.cpp). Each is the
// floor of the real number times the power of two named; crt_tests computes
// them again from their definitions.
#pragma once

#include "crt/fixed_point.h"

#include <cstdint>

namespace platform::crt::maths::constants {

// π * 2^126 (so π/2 * 2^127 and π/4 * 2^128 too).
inline constexpr fixed::U128 kPi = fixed::Make(0xC90FDAA22168C234u, 0xC4C6628B80DC1CD1u);

// The x87's π: π to 66 bits (the integer K), π ≈ K * 2^-64.
inline constexpr fixed::U128 kX87Pi = fixed::Make(0x3u, 0x243F6A8885A308D3u);

// The x87's 2π (fldpi, doubled) rounded to 24 bits, as it is under 24-bit
// precision control: 0xC90FDB * 2^-21.
inline constexpr uint64_t kX87TwoPi24 = 0xC90FDBu;

// 2/π * 2^448: the bits of 2/π after the binary point, most significant
// word first.
inline constexpr uint64_t kTwoOverPi[7] = {
    0xA2F9836E4E441529u, 0xFC2757D1F534DDC0u, 0xDB6295993C439041u, 0xFE5163ABDEBBC561u,
    0xB7246E3A424DD2E0u, 0x06492EEA09D1921Cu, 0xFE1DEB1CB129A73Eu,
};

// atan(j / 16) * 2^128 for j = 0 to 16.
inline constexpr fixed::U128 kAtanSixteenths[17] = {
    fixed::Make(0x0000000000000000u, 0x0000000000000000u), fixed::Make(0x0FFAADDB967EF4E3u, 0x6CB2792DC0E2E0D5u),
    fixed::Make(0x1FD5BA9AAC2F6DC6u, 0x5912F313E7D111DEu), fixed::Make(0x2F72F6979CB6044Du, 0x1EC2D3E207271D21u),
    fixed::Make(0x3EB6EBF25901BAC5u, 0x5B71E7BD7DE885F9u), fixed::Make(0x4D89DCDC1FAF2F34u, 0xE2D5DA4C693D7994u),
    fixed::Make(0x5BD86507937BC239u, 0xC55190916E7F2241u), fixed::Make(0x6993BB0F308FF2DBu, 0x213E4AF4800F389Bu),
    fixed::Make(0x76B19C1586ED3DA2u, 0xB7F222F65E1D4681u), fixed::Make(0x832BF4A6D9867E2Au, 0x4B6A09CB61A515C0u),
    fixed::Make(0x8F005D5EF7F59F9Bu, 0x5C835E1665C43747u), fixed::Make(0x9A2F80E671BDDA20u, 0x4226F8E2204FF3BCu),
    fixed::Make(0xA4BC7D1934F70924u, 0x19A87F2A457DAC9Eu), fixed::Make(0xAEAC4C38B4D8C080u, 0x14725E2F3E52070Au),
    fixed::Make(0xB8053E2BC2319E73u, 0xCB2DA55210A4443Du), fixed::Make(0xC0CE85B8AC526640u, 0x89DD62C46E92FA24u),
    fixed::Make(0xC90FDAA22168C234u, 0xC4C6628B80DC1CD1u),
};

}  // namespace platform::crt::maths::constants
