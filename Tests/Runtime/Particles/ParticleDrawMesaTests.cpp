/*
 * Draws particle systems through a real graphics device and checks the outcome by draw statistics
 * and by pixels read back. The fixture sets up screen, render manager and camera; tests then make
 * a system, fill it with fixed particles or let it emit, and draw it. Draw and RenderBatch call
 * the renderer directly with the matrices from SetUp, while RenderCamera goes through culling and
 * the camera's own render. Statistics accumulate, so they are reset just before the drawing that
 * is to be counted.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Culling/CullingTypes.h"
#include "Runtime/Camera/Lighting/LightManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Renderers/MeshDrawingFixture.h"
#include "Runtime/GfxDevice/ScreenManager.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Particles/Modules/UVModule.h"
#include "Runtime/Particles/Rendering/ParticleDraw.h"
#include "Runtime/Particles/System/ParticleSystemRenderer.h"
#include "Runtime/Particles/System/ParticleSystemUpdate.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Textures/TempBufferManager.h"
#include "Runtime/Utilities/Seam.h"
#include "Support/VertexColourShader.h"

namespace
{
// A camera five units behind the origin looking along +z with a 60 degree view, current for
// the render manager; particle systems on game objects of their own.
class ParticleDrawingTest : public MeshDrawingTest
{
protected:
    ParticleDrawingTest() = default;

    void SetUp() override
    {
        MeshDrawingTest::SetUp();
        screen.SetScreenSize(static_cast<float>(Size()), static_cast<float>(Size()));
        // The seam holds a pointer to this fixture's own member, so the screen must stay alive for
        // as long as the seam is set.
        Seams::Set<ScreenManager>(&screen);
        InitializeRenderManager();
        GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, static_cast<float>(Size()), static_cast<float>(Size())));
        CreateTempBufferManager();
        CreateLightManager();
        Tamso::GameObject& holder = NewGameObject("Camera", nullptr);
        holder.GetTransform()->SetPosition(Vector3f(0, 0, -5));
        camera = static_cast<Camera*>(holder.QueryComponentExactType(ClassID(Camera)));
        camera->SetClearFlags(kClearSolidColor);
        // LitPixels takes this blue for the background, so the two must change together.
        camera->SetBackgroundColor(ColorRGBAf(0, 0, 1, 1));
        camera->SetRenderingPath(kRenderPathForward);
        GetRenderManager().SetCurrentCamera(camera);
        // Draw bypasses Camera::Render, so the view and projection it relies on are put on the
        // device here.
        device->SetViewMatrix(camera->GetWorldToCameraMatrix().GetPtr());
        device->SetProjectionMatrix(camera->GetProjectionMatrix());
    }
    void TearDown() override
    {
        GetTempBufferManager().ReleaseAll();
        DestroyTempBufferManager();
        DestroyLightManager();
        MeshDrawingTest::TearDown();
        CleanupRenderManager();
        // Clears the seam before the fixture and its screen member are destroyed; otherwise the
        // next user would find a dangling pointer.
        Seams::Set<ScreenManager>(nullptr);
    }

    // A system that emits nothing by itself, drawn with the material.
    ParticleSystem& NewParticles(Tamso::Material& material)
    {
        Tamso::GameObject& gameObject = NewGameObject("ParticleSystem", nullptr);
        ParticleSystem& system = *static_cast<ParticleSystem*>(gameObject.QueryComponentExactType(ClassID(ParticleSystem)));
        // With emission off, the number of particles is exactly what Fill sets, which the counts
        // in the chunk tests depend on.
        system.GetEmissionModule().SetEnabled(false);
        system.GetRenderer()->SetMaterial(PPtr<Tamso::Material>(&material), 0);
        return system;
    }
    // count particles of the size and colour at the position.
    static void Fill(ParticleSystem& system, size_t count, const Vector3f& position = Vector3f::zero, float size = 0.1f,
                     ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255))
    {
        // The fields not set below stay zero, velocity among them. The records differ from each
        // other only in their seed.
        ScriptParticle record = {};
        record.position = position;
        record.size = size;
        record.color = color;
        record.lifetime = record.startLifetime = 10.0f;
        std::vector<ScriptParticle> records(count, record);
        for (size_t i = 0; i < count; ++i)
            records[i].seed = static_cast<uint32_t>(i * 7919u);
        system.SetParticles(records.data(), records.size());
    }

    Tamso::Material& ParticleMaterial(bool textured = false)
    {
        return NewMaterial(NewShader(TestSupport::VertexColourShaderText("Test/Particles", textured)));
    }
    // Draws the renderer alone, as a render loop does.
    void Draw(ParticleSystem& system, Tamso::Material& material)
    {
        // Pass comes first, as Render needs the channel bindings it returns.
        const VertexChannelBindings& channels = Pass(material);
        system.GetRenderer()->Render(0, channels);
    }
    // The camera's render of the scene, the particle bounds brought up to date first.
    void RenderCamera(std::initializer_list<ParticleSystem*> systems)
    {
        for (ParticleSystem* system : systems)
        {
            // Culling decides by bounds, and SetParticles alone is not relied on to refresh them.
            // Bounds, the end of the update and the transform flush all come before Cull, or the
            // system could be judged by old values.
            ComputeBounds(*system);
            system->FinishUpdate();
        }
        Renderer::FlushTransformChanges();
        CullResults results;
        camera->Cull(nullptr, "", results);
        // Reset after Cull, so that the statistics cover the camera's render alone.
        ResetStats();
        camera->Render(results, kRenderFlagSetTargetAndViewport);
    }
    // How many pixels of rows [fromRow, toRow) are not the clear colour.
    int LitPixels(int fromRow, int toRow) const
    {
        // Rows count upwards from the bottom of the image. The tolerance of 8 per channel keeps
        // small rounding differences in the clear colour from counting as lit.
        int lit = 0;
        for (int y = fromRow; y < toRow; ++y)
            for (int x = 0; x < Size(); ++x)
                lit += Near(Read(x, y), 0, 0, 255, 8) ? 0 : 1;
        return lit;
    }

    ScreenManager screen;
    Camera* camera = nullptr;
};

// Adds nothing to the fixture; it gives the chunk tests a suite name of their own.
class ParticleChunkTest : public ParticleDrawingTest
{
};

// Each particle is a quad of 4 vertices and 2 triangles. The cases sit on both sides of the limit:
// 5333 fits one draw call, 5334 needs a second, and 12000 splits into 5333 + 5333 + 1334. No
// particles must mean no draw call, not an empty one.
TEST_F(ParticleChunkTest, ARendererDrawsItsParticlesInChunksOfAtMost5333)
{
    const struct
    {
        size_t particles;
        int drawCalls;
    } cases[] = {{0, 0}, {1, 1}, {5333, 1}, {5334, 2}, {12000, 3}};
    Tamso::Material& material = ParticleMaterial();
    for (const auto& c : cases)
    {
        ParticleSystem& system = NewParticles(material);
        Fill(system, c.particles, Vector3f(0, 0, 0));
        ResetStats();
        Draw(system, material);
        EXPECT_EQ(c.drawCalls, Stats().drawCalls) << c.particles;
        EXPECT_EQ(static_cast<int>(4 * c.particles), Stats().vertices) << c.particles;
        EXPECT_EQ(static_cast<int>(2 * c.particles), Stats().triangles) << c.particles;
    }
}

// Renderers share a chunk while their sum fits in 5333: 100 + 200 is one draw call, counted as two
// batched ones with 300 * 4 = 1200 vertices. 6000 exceeds the limit and takes two draws alone,
// then the other two share a third. 5000 + 400 = 5400 does not fit, so each draws by itself and
// the batched statistics stay zero.
TEST_F(ParticleChunkTest, RunsOfRenderersShareChunksAndALargeOneDrawsAlone)
{
    const struct
    {
        std::vector<size_t> particles;
        int drawCalls;
        int batchedDrawCalls;
        int batchedVertices;
        int batchedTriangles;
    } cases[] = {
        {{100, 200}, 1, 2, 1200, 600},
        {{6000, 100, 200}, 3, 2, 1200, 600},
        {{5000, 400}, 2, 0, 0, 0},
        {{0, 0}, 0, 0, 0, 0},
    };
    Tamso::Material& material = ParticleMaterial();
    for (const auto& c : cases)
    {
        std::vector<BatchInstance> instances;
        for (const size_t count : c.particles)
        {
            ParticleSystem& system = NewParticles(material);
            Fill(system, count);
            BatchInstance instance = {};
            instance.xform.SetIdentity();
            instance.renderer = system.GetRenderer();
            instances.push_back(instance);
        }
        // One pass serves the whole run, which works because the systems were all made with the
        // same material.
        const VertexChannelBindings& channels = Pass(material);
        ResetStats();
        ParticleSystemRenderer::RenderBatch(instances.data(), instances.size(), channels);
        EXPECT_EQ(c.drawCalls, Stats().drawCalls) << c.particles.size();
        EXPECT_EQ(c.batchedDrawCalls, Stats().batchedDrawCalls) << c.particles.size();
        EXPECT_EQ(c.batchedVertices, Stats().batchedVertices) << c.particles.size();
        EXPECT_EQ(c.batchedTriangles, Stats().batchedTriangles) << c.particles.size();
    }
}

// At distance 5 a 60 degree view reaches about 2.9 units up and down from the centre. A particle
// of size 2 thus covers the middle of the image and leaves the corner at the clear colour.
TEST_F(ParticleChunkTest, ARenderedParticleShowsItsColourWhereItIs)
{
    Tamso::Material& material = ParticleMaterial();
    ParticleSystem& system = NewParticles(material);
    Fill(system, 1, Vector3f(0, 0, 0), 2.0f, ColorRGBA32(255, 0, 0, 255));
    ClearTo(0, 0, 1);
    Draw(system, material);
    EXPECT_TRUE(Near(Read(), 255, 0, 0)) << testing::PrintToString(Read());
    EXPECT_TRUE(Near(Read(0, 0), 0, 0, 255)) << testing::PrintToString(Read(0, 0));
}

// A 2 x 2 sheet of red, green, blue and white frames, top left first.
class ParticleSheetTest : public ParticleDrawingTest
{
protected:
    Texture2D& SheetTexture()
    {
        Texture2D* const texture =
            static_cast<Texture2D*>(Object::Produce(ClassID(Texture2D), 0, kMemBaseObject, kCreateObjectDefault));
        texture->Reset();
        m_Objects.push_back(texture);
        // EXPECT rather than ASSERT, since gtest's ASSERT macros only compile in functions that
        // return void.
        EXPECT_TRUE(texture->AllocateImage(2, 2, kTexFormatRGBA32, 0, 1));
        // Rows from the bottom: frames 2 and 3, then frames 0 and 1.
        const ColorRGBA32 pixels[] = {ColorRGBA32(0, 0, 255, 255), ColorRGBA32(255, 255, 255, 255), ColorRGBA32(255, 0, 0, 255),
                                      ColorRGBA32(0, 255, 0, 255)};
        texture->SetPixels32(0, pixels, 4);
        // Each tile is a single texel, so nearest filtering is needed to keep neighbouring frames
        // from mixing into the colour that is read.
        texture->SetFilterMode(kTexFilterNearest);
        texture->Apply(false, false);
        return *texture;
    }
};

TEST_F(ParticleSheetTest, TheFrameValueChoosesTheSheetTile)
{
    const struct
    {
        float frame;
        int r, g, b;
    } cases[] = {{0.0f, 255, 0, 0}, {0.3f, 0, 255, 0}, {0.5f, 0, 0, 255}, {0.8f, 255, 255, 255}};
    Tamso::Material& material = ParticleMaterial(true);
    FastPropertyName mainTex;
    mainTex.Init("_MainTex");
    material.SetTexture(mainTex.index, &SheetTexture());
    ParticleSystem& system = NewParticles(material);
    UVModule& sheet = system.GetUVModule();
    sheet.SetEnabled(true);
    sheet.tilesX = 2;
    sheet.tilesY = 2;
    Fill(system, 1, Vector3f(0, 0, 0), 2.0f);
    for (const auto& c : cases)
    {
        sheet.frameOverTime.SetScalar(c.frame);
        // Black is none of the four frame colours; on a blue background a missing particle would
        // pass for frame 2.
        ClearTo(0, 0, 0);
        Draw(system, material);
        EXPECT_TRUE(Near(Read(), c.r, c.g, c.b)) << c.frame << " " << testing::PrintToString(Read());
    }
}

// Runs the whole path from emission to the camera's image. Forty steps of 0.025 s make one second,
// which at 50 particles a second gives about 50, well over the 20 required before the pixels are
// judged.
TEST_F(ParticleDrawingTest, AConeEmittingUpwardsLightsPixelsAboveTheEmitterAndNoneBelow)
{
    Tamso::Material& material = ParticleMaterial();
    ParticleSystem& system = NewParticles(material);
    // The cone's axis turned from +z to +y.
    system.GetGameObject()->GetTransform()->SetRotation(Quaternionf(-0.70710677f, 0.0f, 0.0f, 0.70710677f));
    system.GetEmissionModule().SetEnabled(true);
    system.SetEmissionRate(50.0f);
    system.SetStartSpeed(1.0f);
    system.SetStartSize(0.2f);
    system.Play(false);
    for (int frame = 0; frame < 40; ++frame)
        UpdateSystem(system, 0.025f, false, 0);
    ASSERT_GT(system.GetParticles().count(), 20u);

    RenderCamera({&system});
    EXPECT_GE(Stats().drawCalls, 1);
    // The emitter sits at the middle row; the particles rise at most one unit in the second.
    const int middle = Size() / 2;
    EXPECT_GT(LitPixels(middle + 1, Size()), 10);
    // A particle just emitted is 0.2 wide and so hangs about 0.1 below the emitter; the rows next
    // to the middle are left out for that reason.
    EXPECT_EQ(0, LitPixels(0, middle - 3));
}
}
