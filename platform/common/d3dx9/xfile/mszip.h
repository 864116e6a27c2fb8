// MSZIP decompression of compressed .x bodies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::xfile {

// Largest decompressed body accepted, whatever the file declares.
constexpr size_t kMaxDecompressedSize = size_t(256) << 20;

// Decompresses the part of a compressed .x file that follows its 16-byte
// header: a uint32 total size (header included), then chunks of [uint16
// decompressed size][uint16 compressed size]["CK" + raw deflate data], each
// chunk allowed to refer back into the previous chunk's output. On failure
// returns false and says why, with the byte offset in the file.
bool InflateMsZip(const uint8_t* data, size_t size, std::vector<uint8_t>& out, std::string& error);

}  // namespace platform::xfile
