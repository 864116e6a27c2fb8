// The D3DX matrix and vector operations the game relies on, checked against
// their published formulas (row vectors, left-handed). The Windows build runs
// them in d3dx9_43.dll (Wine's own under Wine), the Linux build in our
// platform layer, so the two are held to the same results.
#include <d3dx9.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

const float kHalfPi = 1.57079633f;

D3DXVECTOR3 Transform(const D3DXVECTOR3& point, const D3DXMATRIX& matrix)
{
    D3DXVECTOR3 out;
    D3DXVec3TransformCoord(&out, &point, &matrix);
    return out;
}

TEST(D3dxMath, OperationsFollowThePublishedFormulas)
{
    const struct {
        const char* what;
        std::function<D3DXVECTOR3()> result;
        D3DXVECTOR3 expected;
    } cases[] = {
        {"translation moves a point",
         [] {
             D3DXMATRIX m;
             return Transform(D3DXVECTOR3(1, 1, 1), *D3DXMatrixTranslation(&m, 1, 2, 3));
         },
         D3DXVECTOR3(2, 3, 4)},
        {"rotation about y turns +x to -z",
         [] {
             D3DXMATRIX m;
             return Transform(D3DXVECTOR3(1, 0, 0), *D3DXMatrixRotationY(&m, kHalfPi));
         },
         D3DXVECTOR3(0, 0, -1)},
        {"rotation about x turns +y to +z",
         [] {
             D3DXMATRIX m;
             return Transform(D3DXVECTOR3(0, 1, 0), *D3DXMatrixRotationX(&m, kHalfPi));
         },
         D3DXVECTOR3(0, 0, 1)},
        {"in A x B, A applies first",
         [] {
             D3DXMATRIX t, s, m;
             D3DXMatrixTranslation(&t, 1, 0, 0);
             D3DXMatrixScaling(&s, 2, 3, 4);
             return Transform(D3DXVECTOR3(0, 1, 1), *D3DXMatrixMultiply(&m, &t, &s));
         },
         D3DXVECTOR3(2, 3, 4)},
        {"look-at puts the target straight ahead",
         [] {
             D3DXMATRIX m;
             const D3DXVECTOR3 eye(0, 0, -5), at(0, 0, 0), up(0, 1, 0);
             return Transform(D3DXVECTOR3(1, 2, 0), *D3DXMatrixLookAtLH(&m, &eye, &at, &up));
         },
         D3DXVECTOR3(1, 2, 5)},
        {"perspective maps the near plane's corner to (1, 1, 0)",
         [] {
             D3DXMATRIX m;
             return Transform(D3DXVECTOR3(2, 1, 1), *D3DXMatrixPerspectiveFovLH(&m, kHalfPi, 2.0f, 1.0f, 11.0f));
         },
         D3DXVECTOR3(1, 1, 0)},
        {"perspective maps the far plane to depth 1",
         [] {
             D3DXMATRIX m;
             return Transform(D3DXVECTOR3(0, 0, 11), *D3DXMatrixPerspectiveFovLH(&m, kHalfPi, 2.0f, 1.0f, 11.0f));
         },
         D3DXVECTOR3(0, 0, 1)},
        {"normalising scales to unit length",
         [] {
             D3DXVECTOR3 out;
             const D3DXVECTOR3 v(3, 0, 4);
             return *D3DXVec3Normalize(&out, &v);
         },
         D3DXVECTOR3(0.6f, 0, 0.8f)},
    };
    for (const auto& c : cases) {
        const D3DXVECTOR3 got = c.result();
        EXPECT_NEAR(got.x, c.expected.x, 1e-5f) << c.what;
        EXPECT_NEAR(got.y, c.expected.y, 1e-5f) << c.what;
        EXPECT_NEAR(got.z, c.expected.z, 1e-5f) << c.what;
    }
}

}  // namespace
