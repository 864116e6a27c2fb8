#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct AssetFile {
    std::string name;  // file name inside the data folder
    std::vector<uint8_t> bytes;
};

// Every default asset of the game, in a fixed order, with its exact bytes.
std::vector<AssetFile> GenerateAssets();

// Writes BYTES to the file at PATH; false (with a message on stderr) when it
// cannot be written completely.
bool WriteFile(const std::vector<uint8_t>& bytes, const std::string& path);

// Writes the files into an existing folder; false (with a message on stderr)
// on the first file that cannot be written completely.
bool WriteAssets(const std::vector<AssetFile>& files, const std::string& folder);
