#pragma once

#include <string>

#include "mesh_builder.h"

// The mesh as a text .x file ("xof 0303txt 0032"): one frame with an identity
// transform holding one Mesh with MeshNormals, MeshTextureCoords and a
// MeshMaterialList with inline materials. No templates are declared; readers
// know the standard ones. Numbers are written with six decimals.
std::string WriteXFile(const MeshBuilder& mesh);

// A number as the writer prints it: fixed, six decimals, never "-0.000000".
std::string FormatNumber(double value);
