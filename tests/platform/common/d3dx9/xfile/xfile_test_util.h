// Helpers shared by the .x reader tests.
#pragma once

#include "d3dx9/xfile/xfile_reader.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

namespace xtest {

// A text .x file: the header followed by body.
inline std::string TextFile(const std::string& body)
{
    return "xof 0303txt 0032\n" + body;
}

inline platform::xfile::XFileResult ReadText(const std::string& body)
{
    const std::string file = TextFile(body);
    return platform::xfile::ReadXFile(file.data(), file.size());
}

// Offset of each vertex component in the FVF layout.

inline std::array<float, 3> Vec3At(const platform::xfile::LoadedMesh& mesh, size_t vertex, size_t offset)
{
    std::array<float, 3> v;
    std::memcpy(v.data(), mesh.vertices.data() + vertex * mesh.stride + offset, sizeof v);
    return v;
}

inline std::array<float, 3> Position(const platform::xfile::LoadedMesh& mesh, size_t vertex)
{
    return Vec3At(mesh, vertex, 0);
}

inline std::array<float, 3> Normal(const platform::xfile::LoadedMesh& mesh, size_t vertex)
{
    return Vec3At(mesh, vertex, 12);
}

// The shared data folder (configure-time path, overridable by the
// VALDRUNE_SHARED_DIR environment variable).
inline std::string SharedDir()
{
    const char* env = std::getenv("VALDRUNE_SHARED_DIR");
    return env && *env ? env : VALDRUNE_SHARED_DIR;
}

}  // namespace xtest
