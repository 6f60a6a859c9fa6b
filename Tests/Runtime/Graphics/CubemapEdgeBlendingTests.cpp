/*
 * These tests blend the borders of six cube faces and compare single pixels with averages worked
 * out by hand. CubeFaces owns the face data and passes it to BlendCubemapFaceEdges as six
 * pointers; a test fills faces with constants, blends once and reads back pixels on and near the
 * seams. The last test goes through SmoothCubemapFaceImages, which works on byte images with float
 * buffers supplied by the caller.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Graphics/Texture/CubemapEdgeBlending.h"
#include "Runtime/Graphics/TextureFormat.h"

namespace
{
// Six faces of n x n single-component pixels.
class CubeFaces
{
public:
    explicit CubeFaces(int size) : m_Size(size)
    {
        for (int face = 0; face < 6; ++face)
        {
            m_Faces[face].assign(static_cast<size_t>(size * size), 0.0f);
            // The pointers are taken once, so the vectors must keep their size afterwards. A
            // copied CubeFaces would still point into the original's faces.
            m_Pointers[face] = m_Faces[face].data();
        }
    }

    // Assigning the same number of elements keeps the face at the size that Blend relies on.
    void Fill(int face, float value) { m_Faces[face].assign(m_Faces[face].size(), value); }
    float& At(int face, int row, int column) { return m_Faces[face][row * m_Size + column]; }
    void Blend(int mode, int width) { BlendCubemapFaceEdges(m_Pointers, m_Size, 1, mode, width); }
    const std::vector<float>& Face(int face) const { return m_Faces[face]; }

private:
    int m_Size;
    std::vector<float> m_Faces[6];
    float* m_Pointers[6];
};

TEST(CubemapEdgeBlending, SinglePixelFacesTakeTheSixFaceMean)
{
    CubeFaces faces(1);
    for (int face = 0; face < 6; ++face)
        faces.Fill(face, static_cast<float>(face));
    // A 1 x 1 face has no separate edges or corners, so all six values are averaged: 15 / 6 = 2.5.
    faces.Blend(kCubemapEdgeBlendSmoothToAverage, 1);
    for (int face = 0; face < 6; ++face)
        EXPECT_FLOAT_EQ(2.5f, faces.At(face, 0, 0));
}

TEST(CubemapEdgeBlending, TwoPixelFacesAverageTheThreeFacesOfEachCorner)
{
    CubeFaces faces(2);
    for (int face = 0; face < 6; ++face)
        faces.Fill(face, static_cast<float>(face * face));
    // Each pixel of a 2 x 2 face is a corner, so a width larger than the face still leaves only
    // the corner averages.
    faces.Blend(kCubemapEdgeBlendSmoothToAverage, 4);
    // Cube corner 7 joins face 0 (row 0 first), face 2 (last row last) and face 4 (row 0 last).
    const float corner7 = (0.0f + 4.0f + 16.0f) * 0.33333334f;
    EXPECT_FLOAT_EQ(corner7, faces.At(0, 0, 0));
    EXPECT_FLOAT_EQ(corner7, faces.At(2, 1, 1));
    EXPECT_FLOAT_EQ(corner7, faces.At(4, 0, 1));
    // Cube corner 0 joins faces 1, 3 and 5.
    const float corner0 = (1.0f + 9.0f + 25.0f) * 0.33333334f;
    EXPECT_FLOAT_EQ(corner0, faces.At(1, 1, 0));
    EXPECT_FLOAT_EQ(corner0, faces.At(3, 1, 0));
    EXPECT_FLOAT_EQ(corner0, faces.At(5, 1, 1));
}

TEST(CubemapEdgeBlending, ModeOrWidthZeroChangesNothing)
{
    // Each pass disables one setting and keeps the other active: mode 0 with width 2, then mode 4
    // with width 0. Face 4 borders face 0, so any blending would change it too.
    for (const int mode : {0, 4})
    {
        CubeFaces faces(4);
        faces.Fill(0, 1.0f);
        faces.Blend(mode, mode == 0 ? 2 : 0);
        EXPECT_EQ(std::vector<float>(16, 1.0f), faces.Face(0));
        EXPECT_EQ(std::vector<float>(16, 0.0f), faces.Face(4));
    }
}

TEST(CubemapEdgeBlending, WidthOneChangesOnlyTheSeamPixels)
{
    CubeFaces faces(8);
    faces.Fill(0, 1.0f);
    faces.Blend(kCubemapEdgeBlendSmoothToAverage, 1);
    // Face 0's first column meets face 4's last column, walked the same way.
    for (int p = 1; p < 7; ++p)
    {
        EXPECT_FLOAT_EQ(0.5f, faces.At(0, p, 0));
        EXPECT_FLOAT_EQ(0.5f, faces.At(4, p, 7));
        EXPECT_FLOAT_EQ(1.0f, faces.At(0, p, 1));
        EXPECT_FLOAT_EQ(0.0f, faces.At(4, p, 6));
    }
    // Face 0's first row meets face 2's last column walked backwards: both seams are averaged.
    EXPECT_FLOAT_EQ(0.5f, faces.At(0, 0, 3));
    // Walking backwards pairs column 3 of face 0 with row 7 - 3 = 4 of face 2.
    EXPECT_FLOAT_EQ(0.5f, faces.At(2, 4, 7));
}

TEST(CubemapEdgeBlending, InwardPixelsFollowTheModeWeights)
{
    // Face 0: first column 1.0, the rest 0.6; face 4 all 0. Seam average 0.5, inward pixel at
    // k = 1 of 4 (t = 0.75, smoothstep 0.84375).
    struct Case
    {
        int mode;
        float expected;
    };
    // The edge modes shift the pixel by the change made to the seam pixel, 1.0 - 0.5 = 0.5. The
    // average modes move it towards the seam average, a distance of 0.6 - 0.5 = 0.1. Starting the
    // first column at a different value from the rest is what makes these two results differ.
    const Case cases[] = {{kCubemapEdgeBlendLinearToEdge, 0.6f - 0.75f * 0.5f},
                          {kCubemapEdgeBlendSmoothToEdge, 0.6f - 0.84375f * 0.5f},
                          {kCubemapEdgeBlendLinearToAverage, 0.6f - 0.75f * 0.1f},
                          {kCubemapEdgeBlendSmoothToAverage, 0.6f - 0.84375f * 0.1f}};
    for (const Case& c : cases)
    {
        CubeFaces faces(16);
        faces.Fill(0, 0.6f);
        for (int row = 0; row < 16; ++row)
            faces.At(0, row, 0) = 1.0f;
        faces.Blend(c.mode, 4);
        EXPECT_FLOAT_EQ(0.5f, faces.At(0, 8, 0)) << c.mode;
        EXPECT_NEAR(c.expected, faces.At(0, 8, 1), 1e-6f) << c.mode;
        // At k = 4 the weight has reached zero, so the pixel keeps its value.
        EXPECT_FLOAT_EQ(0.6f, faces.At(0, 8, 4)) << c.mode;
    }
}

TEST(CubemapEdgeBlending, SmoothModeWeightsTheThreeInwardPixelsOnBothSides)
{
    // The worked example (mode 4, width 4): weights 0.84375, 0.5 and 0.15625, away from the
    // rows that the row seams reach.
    CubeFaces faces(16);
    faces.Fill(0, 1.0f);
    faces.Blend(kCubemapEdgeBlendSmoothToAverage, 4);
    const float weights[] = {0.84375f, 0.5f, 0.15625f};
    EXPECT_FLOAT_EQ(0.5f, faces.At(4, 8, 15));
    // Both faces move towards 0.5 by the same amounts, face 0 downwards from 1 and face 4 upwards
    // from 0. Face 4 is counted back from column 15 because the seam is its last column.
    for (int k = 1; k <= 3; ++k)
    {
        EXPECT_FLOAT_EQ(1.0f - weights[k - 1] * 0.5f, faces.At(0, 8, k)) << k;
        EXPECT_FLOAT_EQ(weights[k - 1] * 0.5f, faces.At(4, 8, 15 - k)) << k;
    }
    EXPECT_FLOAT_EQ(0.0f, faces.At(4, 8, 11));
}

TEST(CubemapEdgeBlending, FaceImagesOfOnePixelTakeTheMeanBytes)
{
    uint8_t pixels[6][4];
    ImageRef images[6];
    std::vector<float> buffers(6 * 4);
    float* pointers[6];
    for (int face = 0; face < 6; ++face)
    {
        for (int c = 0; c < 4; ++c)
            pixels[face][c] = static_cast<uint8_t>(face * 30 + c);
        images[face] = ImageRef(kTexFormatRGBA32, 1, 1, 4, pixels[face]);
        // Each face gets its own four floats, one per channel of its single pixel.
        pointers[face] = &buffers[face * 4];
    }
    SmoothCubemapFaceImages(images, 1, pointers);
    for (int face = 0; face < 6; ++face)
    {
        EXPECT_EQ(75, pixels[face][0]);
        EXPECT_EQ(78, pixels[face][3]);
    }
}
}
