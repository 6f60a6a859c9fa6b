/*
 * Checks mesh particles at three levels: choosing a mesh and a rotation for one particle, writing
 * one mesh vertex into a byte buffer, and drawing a whole system through the renderer. The vertex
 * tests share a small source whose channels point at its own fields, so they need no device. The
 * drawing test builds on the mesh drawing fixture, adds the render manager, and judges batching by
 * the frame statistics rather than by pixels.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "LogCapture.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Renderers/MeshDrawingFixture.h"
#include "Runtime/Particles/Rendering/MeshParticles.h"
#include "Runtime/Particles/System/ParticleSystemRenderer.h"
#include "Runtime/Particles/Data/ParticleArrays.h"
#include "Runtime/Particles/System/ParticleSystem.h"

namespace
{
TEST(MeshParticleChoiceTest, EachMeshTakesAnEqualShareOfTheDrawsAndTheBoundaryGoesToTheLower)
{
    // With two meshes the first owns draws up to and including 0.5 and the second the rest up to
    // 1. Draw 0 still has to give index 0, and draw 1 the last index, not one past it.
    EXPECT_EQ(0, MeshIndexForDraw(0.5f, 2));
    EXPECT_EQ(0, MeshIndexForDraw(0.0f, 2));
    EXPECT_EQ(1, MeshIndexForDraw(0.51f, 2));
    EXPECT_EQ(1, MeshIndexForDraw(1.0f, 2));
    EXPECT_EQ(3, MeshIndexForDraw(0.9f, 4));
    EXPECT_EQ(0, MeshIndexForDraw(1.0f, 1));
    for (uint32_t seed = 0; seed < 100; ++seed)
        ASSERT_EQ(ChooseParticleMesh(seed, 3), ChooseParticleMesh(seed, 3));
}

TEST(MeshParticleChoiceTest, AZeroRotationAxisTurnsAboutUp)
{
    ParticleArrays particles;
    particles.resize(1);
    particles.setUsesRotationAxis();
    particles.rotationAxis[0] = Vector3f::zero;
    // Half a turn about +y is the quaternion (0, 1, 0, 0), so a zero axis must yield neither NaN
    // nor identity.
    particles.rotation[0] = 3.14159265f;
    const Quaternionf q = MeshParticleRotation(particles, 0);
    EXPECT_NEAR(0.0f, q.x, 1e-6f);
    EXPECT_NEAR(1.0f, q.y, 1e-6f);
    EXPECT_NEAR(0.0f, q.z, 1e-6f);
    EXPECT_NEAR(0.0f, q.w, 1e-6f);

    // The axis has length 2 on purpose: without normalising, z would come out as 2 instead of 1.
    particles.rotationAxis[0] = Vector3f(0, 0, 2);
    const Quaternionf aboutZ = MeshParticleRotation(particles, 0);
    EXPECT_NEAR(1.0f, aboutZ.z, 1e-6f);
}

// One vertex with every channel.
struct OneVertex
{
    OneVertex()
    {
        // Stride 0 is enough because there is a single vertex. The iterators hold addresses of
        // this object's own fields, so a copy would still read from the original.
        source.vertexCount = 1;
        source.positions = StridedIterator<Vector3f>(&position, 0);
        source.normals = StridedIterator<Vector3f>(&normal, 0);
        source.tangents = StridedIterator<Vector4f>(&tangent, 0);
        source.uvs = StridedIterator<Vector2f>(&uv, 0);
        source.colors = StridedIterator<ColorRGBA32>(&color, 0);
        placement.SetIdentity();
        rotation.SetIdentity();
    }
    uint8_t* Write(uint32_t mask, ColorRGBA32 particle)
    {
        uint32_t word;
        std::memcpy(&word, &particle, 4);
        return WriteMeshParticleVertices(source, mask, placement, rotation, word, bytes);
    }

    Vector3f position{1, 2, 3};
    Vector3f normal{0, 1, 0};
    Vector4f tangent{1, 0, 0, -1};
    Vector2f uv{0.25f, 0.75f};
    ColorRGBA32 color{128, 0, 255, 255};
    MeshParticleSource source;
    Matrix4x4f placement;
    Matrix4x4f rotation;
    // The largest layout tested takes 52 bytes, so 64 leaves room.
    uint8_t bytes[64] = {};
};

TEST(MeshParticleVertexTest, TheShadersChannelsChooseTheLayout)
{
    const struct
    {
        uint32_t mask;
        size_t bytes;
        // Position takes 12 bytes, then come the optional 12-byte normal, the 4-byte colour, the
        // 8-byte uv and the optional 16-byte tangent. Mask 0x22 therefore gives 12 + 12 + 4 + 8 +
        // 16 = 52, with the colour at 24.
        size_t colourOffset;
    } cases[] = {{0x00, 24, 12}, {0x02, 36, 24}, {0x22, 52, 24}};
    for (const auto& c : cases)
    {
        OneVertex vertex;
        const uint8_t* const end = vertex.Write(c.mask, ColorRGBA32(255, 255, 255, 255));
        EXPECT_EQ(c.bytes, static_cast<size_t>(end - vertex.bytes)) << c.mask;
        ColorRGBA32 written;
        std::memcpy(&written, vertex.bytes + c.colourOffset, 4);
        // A white particle shows the mesh colour as it is.
        EXPECT_EQ(ColorRGBA32(128, 0, 255, 255), written) << c.mask;
    }
}

TEST(MeshParticleVertexTest, PlacementMovesPositionsAndRotationTurnsNormalsAndTangents)
{
    OneVertex vertex;
    vertex.placement.SetTranslate(Vector3f(10, 0, 0));
    // Elements 0, 5 and 10 are the diagonal, so x becomes 1 * 2 + 10 = 12 and y becomes 2 * 2 = 4.
    vertex.placement[0] = vertex.placement[5] = vertex.placement[10] = 2.0f;
    Matrix4x4f turn;
    turn.SetTranslationRotation(Vector3f(10, 0, 0), Quaternionf(0.0f, 0.0f, 0.70710677f, 0.70710677f));
    vertex.rotation = turn;
    vertex.Write(0x22, ColorRGBA32(255, 128, 0, 255));
    // As floats, words 0-2 are the position, 3-5 the normal, 6 the packed colour, 7-8 the uv and
    // 9-12 the tangent.
    float words[13];
    std::memcpy(words, vertex.bytes, sizeof(words));
    EXPECT_FLOAT_EQ(12.0f, words[0]);
    EXPECT_FLOAT_EQ(4.0f, words[1]);
    // (0, 1, 0) turned a quarter about z points along -x, without the translation.
    EXPECT_NEAR(-1.0f, words[3], 1e-6f);
    EXPECT_NEAR(0.0f, words[4], 1e-6f);
    ColorRGBA32 written;
    std::memcpy(&written, &words[6], 4);
    // Colours multiply per channel: red 128 * 255 / 255 = 128, green 0 * 128 = 0, blue 255 * 0 =
    // 0.
    EXPECT_EQ(ColorRGBA32(128, 0, 0, 255), written);
    EXPECT_FLOAT_EQ(0.25f, words[7]);
    EXPECT_NEAR(1.0f, words[10], 1e-6f);  // the tangent (1, 0, 0) turned to +y
    // The tangent's w is a sign, not a direction, so it passes through the rotation unchanged.
    EXPECT_FLOAT_EQ(-1.0f, words[12]);
}

TEST(MeshParticleVertexTest, AnyOtherMaskIsAnErrorAndWritesNothing)
{
    OneVertex vertex;
    LogCapture capture;
    const uint8_t* const end = vertex.Write(0x20, ColorRGBA32(255, 255, 255, 255));
    // The returned pointer is the end of the written data, so getting the start back means zero
    // bytes.
    EXPECT_EQ(vertex.bytes, end);
    EXPECT_TRUE(capture.Contains("Invalid normalTangentMask"));
}

// Mesh particles drawn on Mesa with the device's frame statistics.
class MeshParticleDrawingTest : public MeshDrawingTest
{
protected:
    void SetUp() override
    {
        MeshDrawingTest::SetUp();
        InitializeRenderManager();
    }
    void TearDown() override
    {
        // The base teardown runs first, while the render manager still exists.
        MeshDrawingTest::TearDown();
        CleanupRenderManager();
    }
};

TEST_F(MeshParticleDrawingTest, ParticlesGoInBatchesOfAtMost32000Indices)
{
    // 100 vertices and 100 triangles.
    std::vector<Vector3f> positions(100, Vector3f::zero);
    std::vector<uint32_t> indices;
    // The modulo wraps the last triangles, so t = 99 gives 99, 0, 1 and every index stays below
    // 100.
    for (uint32_t t = 0; t < 100; ++t)
        indices.insert(indices.end(), {t, (t + 1) % 100, (t + 2) % 100});
    Mesh& mesh = NewMesh(positions, indices);
    Tamso::GameObject& gameObject = NewGameObject("ParticleSystem", nullptr);
    ParticleSystem& system = *static_cast<ParticleSystem*>(gameObject.QueryComponentExactType(ClassID(ParticleSystem)));
    // Emission is off so that the particles set below are the only ones counted.
    system.GetEmissionModule().SetEnabled(false);
    ParticleSystemRenderer& renderer = *system.GetRenderer();
    renderer.SetRenderMode(kParticleRenderMesh);
    renderer.SetMesh(PPtr<Mesh>(&mesh));
    ScriptParticle record = {};
    record.size = 1.0f;
    record.color = ColorRGBA32(255, 255, 255, 255);
    record.lifetime = record.startLifetime = 10.0f;
    const std::vector<ScriptParticle> records(1000, record);
    system.SetParticles(records.data(), records.size());

    Shader& shader = NewSolidShader("Test/Solid", "(1,0,0,1)");
    Tamso::Material& material = NewMaterial(shader);
    const VertexChannelBindings* const channels = material.SetPass(0, 0);
    ASSERT_NE(nullptr, channels);
    // Counting starts after the setup. The first render must add nothing, so the totals checked
    // later belong to the second alone.
    ResetStats();
    // Without a camera nothing is drawn.
    renderer.Render(0, *channels);
    EXPECT_EQ(0, Stats().drawCalls);

    Tamso::GameObject& holder = NewGameObject("Camera", nullptr);
    GetRenderManager().SetCurrentCamera(static_cast<Camera*>(holder.QueryComponentExactType(ClassID(Camera))));
    renderer.Render(0, *channels);
    // Nine batches of 106 particles (31800 indices), then the last 46.
    EXPECT_EQ(10, Stats().drawCalls);
    // 1000 particles of 100 triangles each: no particle is lost or drawn twice where batches meet.
    EXPECT_EQ(100000, Stats().triangles);
    EXPECT_TRUE(system.GetParticles().usesRotationAxis());
    // Clears the pointer so the manager doesn't keep this test's camera into teardown.
    GetRenderManager().SetCurrentCamera(nullptr);
}
}
