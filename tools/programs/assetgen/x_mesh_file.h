#pragma once

#include <cstdint>
#include <vector>

#include "mesh_builder.h"

// The mesh as a text .x file ("xof 0303txt 0032"): one frame with an identity
// transform holding one Mesh with MeshNormals, MeshTextureCoords and a
// MeshMaterialList with inline materials. No templates are declared; readers
// know the standard ones. Numbers are written with six decimals.
std::vector<uint8_t> EncodeXMesh(const MeshBuilder& mesh);
