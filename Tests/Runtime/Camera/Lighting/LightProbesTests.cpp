/*
 * Tests light probe lookup on a tiny mesh of two cells: the inner tetrahedron and an outer cell
 * that continues its slanted face beyond the hull. The fixture keeps positions, coefficients,
 * cells and rays in its own arrays; a test edits these and calls Bake, and only then do the probes
 * see them. A lookup starts at a hinted cell, walks to the cell that holds the point, and blends
 * the corner coefficients by weight. The last tests cover refused data, the stored byte layout and
 * positions borrowed from a resource image.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "Runtime/Camera/Renderers/BaseRenderer.h"
#include "Runtime/Camera/Lighting/LightProbes.h"
#include "Runtime/Serialize/Streams/ResourceImage.h"
#include "Support/SerializeRoundTrip.h"

namespace
{
// A renderer that only keeps its light probe cell.
class ProbeRenderer : public BaseRenderer
{
public:
    ProbeRenderer() : BaseRenderer(kRendererMesh) {}
    void Render(int, const VertexChannelBindings&) override {}
    void UpdateTransformInfo() override {}
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 0; }
    PPtr<Tamso::Material> GetMaterial(int) const override { return PPtr<Tamso::Material>(); }
    int GetLastLightProbeCell() const override { return cell; }
    void SetLastLightProbeCell(int value) override { cell = value; }

    int cell = -1;
};

// Neighbour i lies across the face opposite corner i, where weight i turns negative. A negative
// fourth corner marks an outer cell. The matrix starts as zeros for the caller to fill.
Tetrahedron Cell(int a, int b, int c, int d, int n0, int n1, int n2, int n3)
{
    Tetrahedron cell{};
    cell.indices[0] = a;
    cell.indices[1] = b;
    cell.indices[2] = c;
    cell.indices[3] = d;
    cell.neighbors[0] = n0;
    cell.neighbors[1] = n1;
    cell.neighbors[2] = n2;
    cell.neighbors[3] = n3;
    return cell;
}

// Four probes: (1, 0, 0), (0, 1, 0), (0, 0, 1) and the origin, probe i with coefficients
// 100 i + k. Cell 0 is the tetrahedron of all four (the barycentric block is the identity);
// cell 1 extends its slanted face outwards along the face normal.
class LightProbesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        probes = static_cast<LightProbes*>(Object::Produce(ClassID(LightProbes), 0, kMemBaseObject, kCreateObjectDefault));
        probes->Reset();
        for (const Vector3f& p : {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1), Vector3f(0, 0, 0)})
        {
            positions.push_back(LightProbeVector{p.x, p.y, p.z});
            rays.push_back(LightProbeVector{kNormal.x, kNormal.y, kNormal.z});
        }
        for (int probe = 0; probe < 4; ++probe)
        {
            LightProbeCoefficients set;
            for (int k = 0; k < kLightProbeCoefficientCount; ++k)
                set.sh[k] = 100.0f * probe + k;
            coefficients.push_back(set);
        }
        // All four neighbours name the outer cell, though only the slanted face touches it. Cell 1
        // must therefore be added next.
        Tetrahedron inner = Cell(0, 1, 2, 3, 1, 1, 1, 1);
        // With the origin as fourth corner, the first three weights are x, y and z, and the last
        // is 1 - x - y - z.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                inner.matrix[r][c] = r == c ? 1.0f : 0.0f;
        cells.push_back(inner);
        cells.push_back(OuterCell(-2));
    }
    void TearDown() override { DestroyAndDeleteObject(probes); }

    // The slanted face (corners 0, 2, 1) pushed out along its normal: the plane of the pushed
    // face through p gives t. Quadratic form: 0 t^2 - t + (p . N - P0 . N).
    Tetrahedron OuterCell(int kind) const
    {
        Tetrahedron outer = Cell(0, 2, 1, kind, 0, 0, 0, 0);
        const float p0n = kNormal.x;
        // Each row times (p, 1) gives one coefficient of the polynomial, from the t^2 term down to
        // the constant.
        const float rows[3][4] = {{0, 0, 0, 0}, {0, 0, 0, -1.0f}, {kNormal.x, kNormal.y, kNormal.z, -p0n}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                outer.matrix[r][c] = rows[r][c];
        return outer;
    }
    void Bake() { probes->SetBakedData(positions, coefficients, cells, rays); }

    static inline const Vector3f kNormal = Normalize(Vector3f(1, 1, 1));
    LightProbes* probes = nullptr;
    dynamic_array<LightProbeVector> positions{kMemTempAlloc};
    dynamic_array<LightProbeCoefficients> coefficients{kMemTempAlloc};
    dynamic_array<Tetrahedron> cells{kMemTempAlloc};
    dynamic_array<LightProbeVector> rays{kMemTempAlloc};
};

TEST_F(LightProbesTest, WithoutCellsEverythingIsZero)
{
    cells.clear();
    Bake();
    float sh[kLightProbeCoefficientCount];
    // The fives show that the weights are written even when there is nothing to blend.
    float weights[4] = {5, 5, 5, 5};
    float t = 0.0f;
    int hint = 0;
    probes->GetInterpolatedLightProbe(Vector3f(0.2f, 0.2f, 0.2f), nullptr, sh, hint, weights, t);
    EXPECT_EQ(hint, -1);
    for (float value : sh)
        EXPECT_EQ(value, 0.0f);
    for (float w : weights)
        EXPECT_EQ(w, 0.0f);
}

TEST_F(LightProbesTest, AtAProbeItsCoefficientsComeBackExactly)
{
    Bake();
    // Probes 0 to 2 lie on the slanted face, where weight 3 is 0. Zero must count as inside, or
    // the walk would leave cell 0.
    for (int probe = 0; probe < 4; ++probe)
    {
        const Vector3f p = positions[probe].Get();
        float sh[kLightProbeCoefficientCount];
        float weights[4];
        float t = 0.0f;
        int hint = 0;
        probes->GetInterpolatedLightProbe(p, nullptr, sh, hint, weights, t);
        EXPECT_EQ(hint, 0);
        EXPECT_EQ(weights[probe], 1.0f);
        for (int k = 0; k < kLightProbeCoefficientCount; ++k)
            EXPECT_EQ(sh[k], 100.0f * probe + k) << probe << " " << k;
    }
}

TEST_F(LightProbesTest, InsideACellTheCornersBlend)
{
    Bake();
    float sh[kLightProbeCoefficientCount];
    float weights[4];
    float t = 0.0f;
    int hint = 0;
    probes->GetInterpolatedLightProbe(Vector3f(0.25f, 0.25f, 0.25f), nullptr, sh, hint, weights, t);
    for (float w : weights)
        EXPECT_NEAR(w, 0.25f, 1e-6f);
    EXPECT_NEAR(sh[0], 150.0f, 1e-4f);
}

TEST_F(LightProbesTest, TheOuterCellRejectsAPointBehindItsFaceAndTheWalkCrossesNeighborThree)
{
    Bake();
    float weights[4];
    float t = 0.0f;
    // The plane gives t = 0.3 * 0.577 - 0.577, about -0.4. A negative t lies behind the face, and
    // the answer is a fixed set with -1 in slot 3, which sends the walk to neighbour 3, the inner
    // cell.
    probes->GetBarycentric(Vector3f(0.1f, 0.1f, 0.1f), 1, weights, t);
    EXPECT_EQ(std::vector<float>(weights, weights + 4), (std::vector<float>{0.0f, 0.0f, 0.0f, -1.0f}));
    int cell = 1;
    int steps = 0;
    probes->FindCell(Vector3f(0.1f, 0.1f, 0.1f), cell, weights, t, steps);
    EXPECT_EQ(cell, 0);
    EXPECT_EQ(steps, 1);
}

TEST_F(LightProbesTest, OutsideTheHullTheExtendedFaceLightsWithItsThreeCorners)
{
    const struct
    {
        int kind;
    } cases[] = {{-2}};
    for (const auto& c : cases)
    {
        cells[1] = OuterCell(c.kind);
        Bake();
        // The centre of the slanted face, moved 2 units along the normal. In cell 0 weight 3 is 1
        // - (1 + 2 * 1.732), about -3.46, so the walk goes out to cell 1. There t is 2 and the
        // three corners share the weight: (0 + 200 + 100) / 3 = 100.
        const Vector3f p = Vector3f(1.0f / 3, 1.0f / 3, 1.0f / 3) + kNormal * 2.0f;
        float sh[kLightProbeCoefficientCount];
        float weights[4];
        float t = 0.0f;
        int hint = 0;
        probes->GetInterpolatedLightProbe(p, nullptr, sh, hint, weights, t);
        EXPECT_EQ(hint, 1);
        EXPECT_NEAR(t, 2.0f, 1e-4f);
        EXPECT_NEAR(weights[0], 1.0f / 3, 1e-4f);
        EXPECT_NEAR(weights[1], 1.0f / 3, 1e-4f);
        EXPECT_NEAR(weights[2], 1.0f / 3, 1e-4f);
        EXPECT_EQ(weights[3], 0.0f);
        EXPECT_NEAR(sh[0], 100.0f, 1e-3f) << "probes 0, 2 and 1 in equal parts";
    }
}

TEST_F(LightProbesTest, ACubicOuterCellSolvesForItsRealRoot)
{
    // (t - 2)(t^2 + 1) = t^3 - 2 t^2 + t - 2 whatever the position.
    Tetrahedron outer = OuterCell(-1);
    // The rows hold the t^2, t and constant terms, with 1 for t^3 implied. t^2 + 1 has no real
    // root, so 2 is the only answer. The weights still depend on the position, which really is 2
    // units out.
    const float rows[3][4] = {{0, 0, 0, -2.0f}, {0, 0, 0, 1.0f}, {0, 0, 0, -2.0f}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            outer.matrix[r][c] = rows[r][c];
    cells[1] = outer;
    Bake();
    float weights[4];
    float t = 0.0f;
    probes->GetBarycentric(Vector3f(1.0f / 3, 1.0f / 3, 1.0f / 3) + kNormal * 2.0f, 1, weights, t);
    EXPECT_NEAR(t, 2.0f, 1e-5f);
    EXPECT_NEAR(weights[0], 1.0f / 3, 1e-4f);
}

TEST_F(LightProbesTest, TheRendererKeepsItsLastCellAsTheNextHint)
{
    Bake();
    ProbeRenderer renderer;
    renderer.cell = 1;
    float sh[kLightProbeCoefficientCount];
    float weights[4];
    float t = 0.0f;
    // The -1 passed here is overruled by the renderer's cell; both are updated after the walk.
    int hint = -1;
    probes->GetInterpolatedLightProbe(Vector3f(0.1f, 0.1f, 0.1f), &renderer, sh, hint, weights, t);
    EXPECT_EQ(hint, 0) << "the walk started at the renderer's cell 1 and moved on";
    EXPECT_EQ(renderer.cell, 0);
}

TEST_F(LightProbesTest, SetCoefficientsNeedsOneSetPerProbe)
{
    positions.resize_uninitialized(1);
    coefficients.resize_uninitialized(1);
    rays.resize_uninitialized(1);
    cells.clear();
    Bake();
    // A set is 27 floats, so 26 make 26 / 27 = 0 whole sets against one probe. The refused call
    // must change nothing: the first coefficient of probe 0 was 0 before it.
    const std::vector<float> values(26, 7.0f);
    {
        const LogCapture log;
        probes->SetCoefficients(values.data(), 26);
        EXPECT_TRUE(log.Contains("Number of coefficient sets (0) has to be equal to current light probe count (1).")) << log.Text();
    }
    EXPECT_EQ(probes->GetCoefficients()[0].sh[0], 0.0f);
    const std::vector<float> full(27, 7.0f);
    probes->SetCoefficients(full.data(), 27);
    EXPECT_EQ(probes->GetCoefficients()[0].sh[26], 7.0f);
}

TEST_F(LightProbesTest, ADamagedTessellationIsRefusedAtLoad)
{
    const struct
    {
        const char* what;
        int corner, neighbor;
        size_t coefficientSets, rayCount;
    } cases[] = {
        {"corner past the probes", 7, 0, 4, 4},
        {"negative inner corner", -1, 0, 4, 4},
        {"neighbour past the cells", 0, 5, 4, 4},
        {"negative neighbour", 0, -1, 4, 4},
        {"too few coefficient sets", 0, 0, 3, 4},
        {"too few hull rays", 0, 0, 4, 2},
    };
    for (const auto& c : cases)
    {
        // Each case needs undamaged probes and arrays. SetUp appends to the arrays and TearDown
        // frees only the probes, so the arrays are cleared in between.
        TearDown();
        positions.clear();
        coefficients.clear();
        cells.clear();
        rays.clear();
        SetUp();
        // Zero leaves the cell as it is. The -1 goes to slot 0, since in slot 3 a negative value
        // can be a valid outer-cell mark; 7 exceeds the last probe index, 3.
        if (c.corner != 0)
            cells[0].indices[c.corner < 0 ? 0 : 2] = c.corner;
        if (c.neighbor != 0)
            cells[1].neighbors[2] = c.neighbor;
        coefficients.resize_uninitialized(c.coefficientSets);
        rays.resize_uninitialized(c.rayCount);
        probes->SetName("Baked");
        const LogCapture log;
        Bake();
        EXPECT_EQ(probes->GetCellCount(), 0) << c.what;
        EXPECT_TRUE(log.Contains("Light probes 'Baked'")) << c.what << ": " << log.Text();
        float sh[kLightProbeCoefficientCount];
        float weights[4];
        float t = 0.0f;
        int hint = 3;
        probes->GetInterpolatedLightProbe(Vector3f(0, 0, 0), nullptr, sh, hint, weights, t);
        EXPECT_EQ(hint, -1);
    }
}

TEST_F(LightProbesTest, StoredArraysAreCountThenElements)
{
    Bake();
    // A position or ray takes 3 floats, 12 bytes; a coefficient set 27 floats, 108; a cell 8 ints
    // and 12 floats, 80. The total is 708 bytes.
    const std::vector<uint8_t> bytes = WriteObject(*probes);
    // name (empty, 4 bytes), then 4 positions, 4 coefficient sets, 2 cells, 4 rays
    ASSERT_EQ(bytes.size(), 4u + (4 + 4 * 12) + (4 + 4 * 108) + (4 + 2 * 80) + (4 + 4 * 12));
    int32_t count;
    std::memcpy(&count, bytes.data() + 4 + 4 + 48 + 4 + 432, 4);
    EXPECT_EQ(count, 2);
    float e03;
    // The first cell's matrix begins after its eight ints; e03 is its fourth float.
    std::memcpy(&e03, bytes.data() + 4 + 4 + 48 + 4 + 432 + 4 + 32 + 12, 4);
    EXPECT_EQ(e03, 0.0f);
    float e11;
    // 20 bytes in is float 5, which is row 1, column 1 when four floats make a row; a matrix
    // stored by columns would have it elsewhere.
    std::memcpy(&e11, bytes.data() + 4 + 4 + 48 + 4 + 432 + 4 + 32 + 20, 4);
    EXPECT_EQ(e11, 1.0f);

    LightProbes* const copy = static_cast<LightProbes*>(Object::Produce(ClassID(LightProbes), 0, kMemBaseObject, kCreateObjectDefault));
    EXPECT_EQ(ReadObject(*copy, bytes), bytes.size());
    copy->AwakeAfterLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(copy->GetCellCount(), 2);
    EXPECT_EQ(copy->GetCoefficients()[3].sh[26], 326.0f);
    DestroyAndDeleteObject(copy);
}

TEST_F(LightProbesTest, PositionsInTheResourceImageAreBorrowed)
{
    const std::string path = testing::TempDir() + "light_probes_test.resS";
    {
        // The inner scope closes the file, so all 32 bytes are written before the image opens it.
        std::ofstream file(path, std::ios::binary);
        const float values[8] = {0, 0, 1, 2, 3, 4, 5, 6};
        file.write(reinterpret_cast<const char*>(values), sizeof(values));
    }
    ResourceImage image(path.c_str(), false);
    std::vector<uint8_t> bytes;
    AppendInt(bytes, 0);  // empty name
    AppendInt(bytes, 2);  // two positions
    // With a resource image active, an offset follows the count in place of the elements. Byte 8
    // skips two floats, so the positions are (1, 2, 3) and (4, 5, 6).
    AppendInt(bytes, 8);  // at byte 8 of the image
    for (int i = 0; i < 3; ++i)
        AppendInt(bytes, 0);  // no coefficients, cells or rays
    ReadBytesWith(bytes, [&](StreamedBinaryRead& transfer) {
        ResourceImageGroup group;
        group.images[kResourceImageStreamed] = &image;
        transfer.GetCachedReader().SetResourceImageGroup(group);
        transfer.GetCachedReader().SetActiveResourceImage(kResourceImageStreamed);
        probes->TransferRead(transfer);
    });
    ASSERT_EQ(probes->GetProbeCount(), 2);
    // Equal addresses prove that nothing was copied, so the image has to stay alive as long as the
    // positions are read.
    EXPECT_EQ(static_cast<const void*>(probes->GetPositions().data()), static_cast<const void*>(image.GetData() + 8));
    EXPECT_EQ(probes->GetPositions()[1].Get(), Vector3f(4, 5, 6));
    std::remove(path.c_str());
}
}
