/*
 * Checks when BatchRenderer gathers objects into a run and when it draws them singly. Fake
 * renderers and recording batch routines append text to the shared s_Events, so each test compares
 * one ordered list holding both kinds of draw. Add collects objects and may draw earlier ones;
 * Flush draws what is still waiting. The fixture clears the events before each test, since the
 * list outlives the fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GfxDeviceTestFixture.h"
#include "Runtime/GfxDevice/BatchRenderer.h"

namespace
{
// Written by both FakeRenderer::Render and RecordRun, which keeps the relative order of single
// draws and runs.
std::vector<std::string> s_Events;

class FakeRenderer : public BatchableRenderer
{
public:
    FakeRenderer(const char* name, int type, bool refuses = false) : m_Name(name), m_Type(type), m_Refuses(refuses) {}
    int GetRendererType() const override { return m_Type; }
    bool RefusesBatching() const override { return m_Refuses; }
    void Render(int subset, const ChannelAssigns&) override
    {
        // The position is read from the device, not from the call, so the event shows which world
        // matrix was set at the time of the draw.
        const float x = GetGfxDevice().GetWorldMatrix().GetPosition().x;
        s_Events.push_back("draw " + m_Name + " " + std::to_string(subset) + " at " + std::to_string(int(x)));
    }
    const std::string m_Name;

private:
    int m_Type;
    bool m_Refuses;
};

void RecordRun(const char* kind, const BatchInstance* instances, size_t count)
{
    std::string event = std::string(kind) + " run";
    // The cast relies on the tests adding nothing but FakeRenderer objects.
    for (size_t i = 0; i < count; ++i)
        event += " " + static_cast<FakeRenderer*>(instances[i].renderer)->m_Name;
    s_Events.push_back(event);
}

class BatchRendererTest : public RecordedDeviceTest
{
protected:
    BatchRendererTest()
    {
        s_Events.clear();
        routines.meshes = [](const BatchInstance* i, size_t n, const ChannelAssigns&) { RecordRun("mesh", i, n); };
        routines.sprites = [](const BatchInstance* i, size_t n, const ChannelAssigns&) { RecordRun("sprite", i, n); };
        routines.particleSystems = [](const BatchInstance* i, size_t n, const ChannelAssigns&) {
            RecordRun("particle", i, n);
        };
        // A pass must take positions for its objects to batch; otherPass stays without bindings to
        // provide the opposite case.
        positions.Bind(kShaderChannelVertex, 1);
    }
    static Matrix4x4f At(float x) { return Matrix4x4f().SetTranslate(Vector3f(x, 0.0f, 0.0f)); }

    BatchRoutines routines;
    ChannelAssigns positions;
    ChannelAssigns otherPass;
};

TEST_F(BatchRendererTest, ConsecutiveObjectsOfOneTypeAndPassFormOneRun)
{
    FakeRenderer a("a", kRendererTypeMesh), b("b", kRendererTypeMesh), s("s", kRendererTypeSprite);
    FakeRenderer c("c", kRendererTypeMesh), d("d", kRendererTypeMesh);
    BatchRenderer batcher(routines);
    batcher.Add(a, 0, positions, At(1), kNoScaleTransform);
    batcher.Add(b, 0, positions, At(2), kNoScaleTransform);
    batcher.Add(s, 0, positions, At(3), kNoScaleTransform);
    // c and d differ in subset and still share a run. The sprite before them ends the run of a and
    // b, but being alone it is drawn through Render.
    batcher.Add(c, 1, positions, At(4), kNoScaleTransform);
    batcher.Add(d, 0, positions, At(5), kNoScaleTransform);
    batcher.Flush();
    EXPECT_EQ((std::vector<std::string>{"mesh run a b", "draw s 0 at 3", "mesh run c d"}), s_Events);
}

TEST_F(BatchRendererTest, ARunOfOneIsDrawnWithItsOwnMatrix)
{
    FakeRenderer a("a", kRendererTypeMesh), b("b", kRendererTypeMesh);
    BatchRenderer batcher(routines);
    batcher.Add(a, 2, positions, At(7), kNoScaleTransform);
    ChannelAssigns secondPass;
    // This binds the same channel as positions, yet the separate ChannelAssigns object ends the
    // run: adding b draws a at once, and b waits for Flush.
    secondPass.Bind(kShaderChannelVertex, 1);
    batcher.Add(b, 0, secondPass, At(9), kNoScaleTransform);
    EXPECT_EQ((std::vector<std::string>{"draw a 2 at 7"}), s_Events);
    EXPECT_EQ(1u, batcher.GetInstanceCount());
    batcher.Flush();
    EXPECT_EQ((std::vector<std::string>{"draw a 2 at 7", "draw b 0 at 9"}), s_Events);
    EXPECT_EQ(0u, batcher.GetInstanceCount());
}

TEST_F(BatchRendererTest, ObjectsThatCannotBatchAreDrawnAtOnce)
{
    FakeRenderer trail("trail", 2), mode4("mode4", kRendererTypeParticleSystem, true);
    FakeRenderer p("p", kRendererTypeParticleSystem), q("q", kRendererTypeParticleSystem);
    BatchRenderer batcher(routines);
    // Add returns null for an object it has drawn already and a non-null pointer for one it holds
    // in a run.
    EXPECT_EQ(nullptr, batcher.Add(trail, 0, positions, At(1), kNoScaleTransform));
    // Its type has a batch routine, but RefusesBatching overrides that.
    EXPECT_EQ(nullptr, batcher.Add(mode4, 0, positions, At(2), kNoScaleTransform));
    EXPECT_NE(nullptr, batcher.Add(p, 0, positions, At(3), kNoScaleTransform));
    EXPECT_NE(nullptr, batcher.Add(q, 0, positions, At(4), kNoScaleTransform));
    FakeRenderer m("m", kRendererTypeMesh);
    // The waiting run of p and q has to be drawn before m, so that drawing follows the order of
    // the Add calls.
    EXPECT_EQ(nullptr, batcher.Add(m, 0, otherPass, At(5), kNoScaleTransform));  // the pass takes no positions
    EXPECT_EQ((std::vector<std::string>{"draw trail 0 at 1", "draw mode4 0 at 2", "particle run p q", "draw m 0 at 5"}),
              s_Events);
}

TEST_F(BatchRendererTest, TexCoordGenerationFromPositionsNeverBatches)
{
    const TextureID texture = device->AllocateTextureID();
    device->RegisterNativeTexture(texture, 5);
    // Eye-linear generation on a bound texture makes the device need positions. The assertion
    // below confirms that this state took hold before batching is judged.
    device->SetTexture(2, 0, 0, texture, kTexDim2D, 0.0f);
    const Matrix4x4f identity = Matrix4x4f().SetIdentity();
    device->SetTextureTransform(0, kTexDim2D, kTexGenEyeLinear, true, identity.GetPtr());
    ASSERT_TRUE(device->IsPositionRequiredForTexGenAny());
    FakeRenderer a("a", kRendererTypeMesh), b("b", kRendererTypeMesh);
    BatchRenderer batcher(routines);
    // Both objects share a type and a pass that takes positions, so only the texture generation
    // can keep them apart.
    batcher.Add(a, 0, positions, At(1), kNoScaleTransform);
    batcher.Add(b, 0, positions, At(2), kNoScaleTransform);
    batcher.Flush();
    EXPECT_EQ((std::vector<std::string>{"draw a 0 at 1", "draw b 0 at 2"}), s_Events);
}
}
