/*
 * Drives skinned cloths the way a frame does: skinned vertices are handed over through the physics
 * module, the fixture runs a frame, and the simulated positions are read back from the same
 * buffer. The tests follow the cloth's distance limit and fading, its link to the renderer, the
 * acceleration it gets from a moving root, and its rebuilding after a mesh change. The last one
 * compares runs with different worker counts. A buffer is both input and output, so each frame
 * needs a fresh copy of the skinned pose.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ClothFixture.h"
#include "LogCapture.h"
#include "Platform/PhysicsKit/Cloth.h"
#include "Platform/PhysicsKit/PhysicsScene.h"
#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Filters/SkinnedMeshRenderer.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Utilities/Seam.h"

using Tamso::SkinnedCloth;

namespace
{
// One frame of skinned vertices as the skinning pass writes them: position and normal per vertex.
struct SkinnedVertex
{
    // Position and normal are interleaved, so the cloth gets a pointer to each in the first vertex
    // and the size of the whole struct as the stride.
    Vector3f position;
    Vector3f normal;
};

// Copies the mesh's vertices, moved by the offset, and gives each an upward normal. The order is
// that of the mesh, which lets later comparisons go by index.
std::vector<SkinnedVertex> SkinnedFrom(const Mesh& mesh, const Vector3f& offset = Vector3f(0.0f, 0.0f, 0.0f))
{
    std::vector<SkinnedVertex> vertices;
    for (uint32_t i = 0; i < mesh.GetVertexCount(); ++i)
        vertices.push_back({mesh.GetVertexBegin()[i] + offset, Vector3f(0.0f, 1.0f, 0.0f)});
    return vertices;
}

// Hands the frame to the cloth through the physics module, as the skinning pass does.
void Feed(SkinnedCloth& cloth, std::vector<SkinnedVertex>& vertices)
{
    // The list must not be empty, since its first element is dereferenced. The caller keeps the
    // vector alive and unresized through the following Frame(), then finds the simulated positions
    // in it.
    Seams::Get<IPhysics>()->SkinnedClothSkinning(cloth, &vertices[0].position, &vertices[0].normal, nullptr, sizeof(SkinnedVertex));
}

// Pairs vertices by index, so the second list must be at least as long as the first. The result is
// the largest single deviation, which is what a per-vertex distance limit has to bound; an empty
// list gives 0.
float FarthestFrom(const std::vector<SkinnedVertex>& simulated, const std::vector<SkinnedVertex>& skinned)
{
    float farthest = 0.0f;
    for (size_t i = 0; i < simulated.size(); ++i)
        farthest = std::max(farthest, Magnitude(simulated[i].position - skinned[i].position));
    return farthest;
}
}

TEST_F(ClothTest, AFreshSkinnedClothStaysWithinItsDistanceAndFadesOutToDisabled)
{
    Mesh& mesh = SheetMesh(4, 0.2f);
    SkinnedCloth& cloth = MakeSkinnedCloth(mesh);
    ASSERT_NE(cloth.GetPhysicsCloth(), nullptr);
    EXPECT_EQ(&cloth.GetPhysicsCloth()->GetScene(), GetClothScenes()[0]);
    EXPECT_EQ(RendererOf(cloth).GetSkinnedCloth(), &cloth);
    // The sheet has 4 x 4 vertices and the cloth keeps one set of coefficients for each.
    EXPECT_EQ(cloth.GetCoefficients().size(), 16u);
    EXPECT_EQ(cloth.GetCoefficients()[5].maxDistance, 0.05f);
    EXPECT_EQ(cloth.GetCoefficients()[5].collisionSphereRadius, 0.5f);

    const std::vector<SkinnedVertex> skinned = SkinnedFrom(mesh);
    float largest = 0.0f;
    for (int frame = 0; frame < 30; ++frame)
    {
        // Starts again from the skinned pose. Reusing the last buffer would feed simulated
        // positions back in as skinning, and the deviation would no longer be measured from the
        // true pose.
        std::vector<SkinnedVertex> vertices = skinned;
        Feed(cloth, vertices);
        Frame();
        largest = std::max(largest, FarthestFrom(vertices, skinned));
    }
    EXPECT_EQ(cloth.GetFade(), 1.0f);
    // The lower bound shows that the cloth really moved; without it a cloth that copied its input
    // would pass the distance check as well.
    EXPECT_GT(largest, 0.01f);
    EXPECT_LE(largest, 0.05f + 1e-5f);

    // Fading out over one second shrinks the distance to nothing, then disables the component.
    cloth.SetEnabledFading(false, 1.0f);
    // At 0.02 seconds a frame, 25 frames are half of the one-second fade, so the fade stands at
    // 0.5 and the component is still enabled.
    for (int frame = 0; frame < 25; ++frame)
    {
        std::vector<SkinnedVertex> vertices = skinned;
        Feed(cloth, vertices);
        Frame();
    }
    EXPECT_NEAR(cloth.GetFade(), 0.5f, 1e-4f);
    EXPECT_TRUE(cloth.GetEnabled());
    for (int frame = 0; frame < 25; ++frame)
    {
        std::vector<SkinnedVertex> vertices = skinned;
        Feed(cloth, vertices);
        Frame();
        // The allowed distance shrinks with the fade: 0.05 x 0.5 = 0.025 in the first of these
        // frames, and 0.05 x 0.02 = 0.001 in the last.
        EXPECT_LE(FarthestFrom(vertices, skinned), 0.05f * (1.0f - 0.02f * (frame + 25)) + 1e-4f) << frame;
    }
    // Fifty steps of 0.02 leave a float's rounding: the frame after reaches 0.
    EXPECT_LT(cloth.GetFade(), 1e-5f);
    Frame();
    EXPECT_EQ(cloth.GetFade(), 0.0f);
    EXPECT_FALSE(cloth.GetEnabled());
    EXPECT_EQ(RendererOf(cloth).GetSkinnedCloth(), nullptr);

    // Enabling fades in again from nothing.
    cloth.SetEnabledFading(true, 0.5f);
    EXPECT_TRUE(cloth.GetEnabled());
    // The component is enabled at once, while the fade rises from 0 only as frames pass.
    EXPECT_EQ(cloth.GetFade(), 0.0f);
    EXPECT_EQ(RendererOf(cloth).GetSkinnedCloth(), &cloth);
}

// Under the address sanitizer the hierarchy's deletion also shows that the cloth, deleted after
// its renderer, no longer reaches for it.
TEST_F(ClothTest, ADestroyedClothLetsGoOfItsRendererOnAnActiveAndAnInactiveGameObject)
{
    Mesh& mesh = SheetMesh(3, 0.2f);
    for (const bool active : {true, false})
    {
        SCOPED_TRACE(active ? "active" : "inactive");
        SkinnedCloth& cloth = MakeSkinnedCloth(mesh);
        SkinnedMeshRenderer& renderer = RendererOf(cloth);
        // Taken before the cloth is destroyed, because the object outlives it and can't be reached
        // through it afterwards.
        Tamso::GameObject& gameObject = *cloth.GetGameObject();
        if (!active)
        {
            // On an inactive object the cloth is switched off and on again, so the link asserted
            // below has to hold through enabling without an active object.
            gameObject.SetActive(false);
            cloth.SetEnabled(false);
            cloth.SetEnabled(true);
        }
        ASSERT_EQ(renderer.GetSkinnedCloth(), &cloth);
        DestroyObjectWithChecks(&cloth);
        EXPECT_EQ(renderer.GetSkinnedCloth(), nullptr);

        // Gives the object a live cloth again, so that deleting the whole object has to take down
        // a linked pair.
        SkinnedCloth& second = AddComponent<SkinnedCloth>(gameObject);
        second.AwakeAfterLoad(kDefaultAwakeFromLoad);
        DestroyObjectWithChecks(&gameObject);
    }
}

TEST_F(ClothTest, ARootAtConstantVelocityGetsAConstantAccelerationAgainstItsMotion)
{
    SkinnedCloth& cloth = MakeSkinnedCloth(SheetMesh(3, 0.2f));
    Transform& root = *cloth.GetGameObject()->GetTransform();
    std::vector<Vector3f> accelerations;
    for (int frame = 0; frame < 5; ++frame)
    {
        // Moves 0.1 in each frame of 0.02 seconds. Starting at frame + 1 makes the first frame
        // move too, so the jump from rest falls in the first sample.
        root.SetPosition(Vector3f(0.1f * static_cast<float>(frame + 1), 0.0f, 0.0f));
        Frame();
        accelerations.push_back(cloth.GetPhysicsCloth()->GetExternalAcceleration());
    }
    // 5 units a second: the drag term is -5 x 5 x 0.5; starting adds -5 / 0.02 once.
    EXPECT_NEAR(accelerations[0].x, -12.5f - 250.0f, 1e-2f);
    // From the second frame the velocity no longer changes, so the starting term is gone and the
    // drag of -12.5 remains.
    for (int frame = 1; frame < 5; ++frame)
    {
        EXPECT_NEAR(accelerations[frame].x, -12.5f, 1e-3f) << frame;
        EXPECT_EQ(accelerations[frame].y, 0.0f);
    }
}

TEST_F(ClothTest, ASwappedRendererMeshBuildsTheClothAnewAtTheNextSkinning)
{
    SkinnedCloth& cloth = MakeSkinnedCloth(SheetMesh(3, 0.2f));
    EXPECT_EQ(cloth.GetProcessedVertexCount(), 9u);
    Mesh& larger = SheetMesh(4, 0.2f);
    // Setting the mesh leaves the cloth to be rebuilt by the next Feed, so the vertices passed
    // then must already match the new mesh: 16 in place of 9.
    RendererOf(cloth).SetMesh(&larger);
    std::vector<SkinnedVertex> vertices = SkinnedFrom(larger);
    Feed(cloth, vertices);
    EXPECT_EQ(cloth.GetMeshPPtr().GetInstanceID(), larger.GetInstanceID());
    EXPECT_EQ(cloth.GetProcessedVertexCount(), 16u);
    EXPECT_EQ(cloth.GetCoefficients().size(), 16u);
    ASSERT_NE(cloth.GetPhysicsCloth(), nullptr);
    EXPECT_EQ(cloth.GetPhysicsCloth()->GetVertexCount(), 16u);

    // A mesh the kit cannot cook leaves no cloth, and the vertices go nowhere.
    Mesh& flat = NewMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {}, true);
    RendererOf(cloth).SetMesh(&flat);
    std::vector<SkinnedVertex> three = SkinnedFrom(flat);
    // Must exist before the Feed call, as the failed cooking is logged during it.
    LogCapture capture;
    Feed(cloth, three);
    EXPECT_TRUE(capture.Contains("Failed cooking cloth"));
    EXPECT_EQ(cloth.GetPhysicsCloth(), nullptr);
    // A frame must also run through with no cloth left to simulate.
    Frame();
}

TEST_F(ClothTest, TheClothScenesStepAsParallelJobsWithTheSameResultOnOneAndOnFourWorkers)
{
    const auto run = [this](int processors) {
        // One worker fewer than the processor count is expected: 2 gives one worker and 5 gives
        // four.
        CreateJobScheduler(processors);
        std::vector<SkinnedCloth*> cloths;
        std::vector<std::vector<SkinnedVertex>> frames;
        for (int i = 0; i < 6; ++i)
        {
            Mesh& mesh = SheetMesh(5, 0.1f);
            cloths.push_back(&MakeSkinnedCloth(mesh, Vector3f(static_cast<float>(i), 0.0f, 0.0f)));
            // Each cloth is skinned to a different offset from its mesh, so their results differ
            // and a mix-up between cloths would show in the comparison.
            frames.push_back(SkinnedFrom(mesh, Vector3f(0.0f, 0.0f, 0.01f * static_cast<float>(i))));
        }
        std::vector<std::vector<SkinnedVertex>> simulated;
        for (int frame = 0; frame < 20; ++frame)
        {
            // All buffers are reset together and stay in place until Frame() has finished, since
            // the cloths are stepped there. What remains after the loop is the twentieth frame.
            simulated = frames;
            for (size_t i = 0; i < cloths.size(); ++i)
                Feed(*cloths[i], simulated[i]);
            Frame();
        }
        // The scheduler must go before the next run creates its own.
        DestroyJobScheduler();
        std::vector<Vector3f> positions;
        for (const std::vector<SkinnedVertex>& vertices : simulated)
            for (const SkinnedVertex& vertex : vertices)
                positions.push_back(vertex.position);
        return positions;
    };
    const std::vector<Vector3f> one = run(2);
    const std::vector<Vector3f> four = run(5);
    // Compared without tolerance: how the jobs are spread over workers must not change a single
    // float.
    EXPECT_EQ(one, four);
    // The cloths were spread over scenes of their own.
    int used = 0;
    // Entries may be null, so each is checked before its cloths are counted.
    for (PhysicsKit::Scene* scene : GetClothScenes())
        used += scene != nullptr && scene->GetClothCount() > 0 ? 1 : 0;
    EXPECT_GT(used, 1);
}
