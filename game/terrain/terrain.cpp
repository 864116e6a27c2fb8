#include "terrain/terrain.h"

#include "app/startup_failure.h"
#include "camera/camera.h"

#include <d3dx9.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

float HeightGrid[kHeightGridElements];

namespace {

const char kTexturePath[] = "./data/tex1.bmp";

float H(int x, int z)
{
    return HeightGrid[32 * z + x];
}

std::string DescribeDeviceFailure(const char* what, HRESULT result)
{
    char line[120];
    std::snprintf(line, sizeof line, "%s failed (error 0x%08lX)", what,
                  static_cast<unsigned long>(static_cast<DWORD>(result)));
    return line;
}

}  // namespace

Terrain::Terrain() : vertexBuffer(nullptr), nodes(nullptr), texture(nullptr) {}

Terrain::~Terrain()
{
    if (vertexBuffer) {
        vertexBuffer->Release();
        vertexBuffer = nullptr;
    }
    if (texture) {
        texture->Release();
        texture = nullptr;
    }
    delete[] nodes;
    nodes = nullptr;
}

bool Terrain::Create(IDirect3DDevice9* device, const Vector3& light)
{
    if (vertexBuffer) {
        vertexBuffer->Release();
        vertexBuffer = nullptr;
    }
    const HRESULT created = device->CreateVertexBuffer(kBufferLength, D3DUSAGE_WRITEONLY, kTerrainVertexFormat,
                                                       D3DPOOL_MANAGED, &vertexBuffer, nullptr);
    lightDir = light;

    // The whole grid, the row past the 32 x 32 samples included, so that the
    // heights depend on the generator alone.
    for (float& sample : HeightGrid) sample = 0.0f;
    // Heights come from the generator in a fixed order of draws: the terrain
    // is a function of the seed.
    for (int i = 0; i < 3072; ++i) {
        const int a = std::rand() % 32 + 1;
        const int b = std::rand() % 32 + 1;
        const int difference = a > b ? a - b : b - a;
        HeightGrid[32 * b + a] = difference <= 4 ? static_cast<float>(i) * 0.0007f : 1.0f;
    }

    if (FAILED(created)) {
        vertexBuffer = nullptr;
        SetStartupFailure(DescribeDeviceFailure("creating the terrain vertex buffer", created));
        return false;
    }

    delete[] nodes;
    nodes = new (std::nothrow) TerrainNode[kNodeCount];
    if (!nodes) {
        SetStartupFailure("allocating the terrain quadtree failed (out of memory)");
        return false;
    }

    void* memory = nullptr;
    const HRESULT locked = vertexBuffer->Lock(0, 0, &memory, 0);
    if (FAILED(locked) || !memory) {
        SetStartupFailure(DescribeDeviceFailure("locking the terrain vertex buffer", FAILED(locked) ? locked : E_FAIL));
        return false;
    }
    int vertexCount = 0;
    int nodeCount = 0;
    BuildNode(vertexCount, nodeCount, static_cast<TerrainVertex*>(memory), 0, 0, 32, 32);
    vertexBuffer->Unlock();

    const HRESULT loaded = D3DXCreateTextureFromFileA(device, kTexturePath, &texture);
    if (FAILED(loaded)) {
        texture = nullptr;
        SetStartupFailure(DescribeFileFailure(kTexturePath, loaded));
        return false;
    }
    return true;
}

TerrainNode* Terrain::BuildNode(int& vertexCount, int& nodeCount, TerrainVertex* memory, int x0, int z0, int w, int h)
{
    TerrainNode* node = &nodes[nodeCount];
    ++nodeCount;
    node->firstVertex = vertexCount;
    node->primitiveCount = 2 * w * h;
    node->centerX = static_cast<float>(2 * x0 + w);
    node->centerZ = static_cast<float>(2 * z0 + h);
    node->radius = 1.5f * static_cast<float>(w);
    for (TerrainNode*& child : node->children) child = nullptr;

    if (w == 1 && h == 1) {
        WriteCell(memory + vertexCount, x0, z0);
        vertexCount += 6;
        return node;
    }
    const int hw = w / 2;
    const int hh = h / 2;
    node->children[0] = BuildNode(vertexCount, nodeCount, memory, x0, z0, hw, hh);
    node->children[1] = BuildNode(vertexCount, nodeCount, memory, x0 + hw, z0, hw, hh);
    node->children[2] = BuildNode(vertexCount, nodeCount, memory, x0, z0 + hh, hw, hh);
    node->children[3] = BuildNode(vertexCount, nodeCount, memory, x0 + hw, z0 + hh, hw, hh);
    return node;
}

void Terrain::WriteCell(TerrainVertex* cell, int x0, int z0) const
{
    const float x = static_cast<float>(2 * x0);
    const float z = static_cast<float>(2 * z0);
    // Two triangles on either side of the diagonal from (x0, z0) to
    // (x0 + 1, z0 + 1), both clockwise seen from above, so they survive
    // counter-clockwise culling.
    const TerrainVertex corners[6] = {
        {x, H(x0, z0), z, 0, 0.0f, 0.0f},
        {x + 2.0f, H(x0 + 1, z0 + 1), z + 2.0f, 0, 1.0f, 1.0f},
        {x + 2.0f, H(x0 + 1, z0), z, 0, 1.0f, 0.0f},
        {x + 2.0f, H(x0 + 1, z0 + 1), z + 2.0f, 0, 1.0f, 1.0f},
        {x, H(x0, z0), z, 0, 0.0f, 0.0f},
        {x, H(x0, z0 + 1), z + 2.0f, 0, 0.0f, 1.0f},
    };
    for (int triangle = 0; triangle < 2; ++triangle) {
        const TerrainVertex* v = corners + 3 * triangle;
        const Vector3 n = FaceNormal(Vector3(v[0].x, v[0].y, v[0].z), Vector3(v[1].x, v[1].y, v[1].z),
                                     Vector3(v[2].x, v[2].y, v[2].z));
        float d = n.Dot(lightDir) / (n.Length() * lightDir.Length());
        if (d > 1.0f)
            d = 1.0f;
        const float shade = 1.0f - d;
        // The byte wraps instead of saturating: with light from above, a
        // flat cell gives 510, whose low byte 254 is nearly white.
        const int k = static_cast<int>(255.0f * shade);
        const unsigned byte = static_cast<unsigned>(k) & 0xFFu;
        const Color color = MakeColor(255, byte, byte, byte);
        for (int i = 0; i < 3; ++i) {
            cell[3 * triangle + i] = v[i];
            cell[3 * triangle + i].diffuse = color;
        }
    }
}

Vector3 Terrain::FaceNormal(const Vector3& p1, const Vector3& p2, const Vector3& p3)
{
    return (p2 - p1).Cross(p3 - p2).Normalize();
}

bool Terrain::Draw(IDirect3DDevice9* device, const Camera& camera)
{
    device->SetFVF(kTerrainVertexFormat);
    device->SetTexture(0, texture);
    device->SetStreamSource(0, vertexBuffer, 0, sizeof(TerrainVertex));
    DrawNode(device, camera, nodes);
    return true;
}

void Terrain::DrawNode(IDirect3DDevice9* device, const Camera& camera, const TerrainNode* node)
{
    if (!node)
        return;
    // The test centre lies at height 0 whatever the heights of the cells.
    const int result = camera.TestSphere(Vector3(node->centerX, 0.0f, node->centerZ), node->radius);
    if (result == 0)
        return;
    // Only nodes wider than 8 x 8 cells are split; a smaller node across the
    // boundary is drawn whole.
    if (result == 1 && node->children[0] && node->radius > 16.0f) {
        for (const TerrainNode* child : node->children) DrawNode(device, camera, child);
        return;
    }
    device->DrawPrimitive(D3DPT_TRIANGLELIST, static_cast<UINT>(node->firstVertex),
                          static_cast<UINT>(node->primitiveCount));
}

float Terrain::HeightAt(float x, float z) const
{
    // Cell index 0 counts as outside, as does anything from 64 on; tested in
    // float first so that no out-of-range value is converted to an integer.
    if (!(x / 2.0f >= 1.0f) || !(z / 2.0f >= 1.0f) || x / 2.0f >= 32.0f || z / 2.0f >= 32.0f)
        return 0.0f;
    const int cx = static_cast<int>(x / 2.0f);
    const int cz = static_cast<int>(z / 2.0f);
    const float fx = x - static_cast<float>(2 * cx);
    const float fz = z - static_cast<float>(2 * cz);

    const Vector3 p1(0.0f, H(cx, cz), 0.0f);
    const Vector3 p2(2.0f, H(cx + 1, cz + 1), 2.0f);
    const Vector3 p3 = fz < fx ? Vector3(2.0f, H(cx + 1, cz), 0.0f) : Vector3(0.0f, H(cx, cz + 1), 2.0f);
    const Vector3 n = FaceNormal(p1, p2, p3);
    return H(cx, cz) + (-fx * n.x - fz * n.z) / n.y;
}
