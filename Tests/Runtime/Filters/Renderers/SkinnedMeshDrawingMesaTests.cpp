/*
 * Draws a cube skinned to one bone and reads pixels back, to show that the vertices reaching the
 * screen are the skinned ones and not the mesh's own. Each test moves the bone and samples two
 * pixels: the centre, which must keep the blue clear colour, and a spot beside it where the moved
 * cube must show red. Skinning is reached by three routes: the draw itself, the per-frame pass
 * over the skinning list, and the cloth pass followed by an upload. The physics module and the job
 * scheduler are global, so a test that installs one also takes it out at its end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "MeshDrawingFixture.h"
#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/Camera/Renderers/PassHelpers.h"
#include "Runtime/Filters/SkinnedMeshRenderer.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Utilities/Seam.h"
#include "Support/NullPhysics.h"

namespace
{
// A camera three units in front of the origin looking at it, with a 60 degree field of view; the
// unit cube is skinned to one bone.
class SkinnedDrawingTest : public MeshDrawingTest
{
protected:
    void SetUp() override
    {
        // The base setup has to come first, because the matrices below are set on the device that
        // the base fixture provides.
        MeshDrawingTest::SetUp();
        Matrix4x4f view;
        view.SetTranslate(Vector3f(0, 0, -3));
        device->SetViewMatrix(view.GetPtr());
        Matrix4x4f projection;
        // With 60 degrees and an aspect of 1, the visible half width at the origin is 3 * tan(30
        // degrees) = 1.73 units. The pixels sampled in the tests follow from this, so a change
        // here moves them.
        projection.SetPerspective(60.0f, 1.0f, 0.1f, 100.0f);
        device->SetProjectionMatrix(projection);
    }

    SkinnedMeshRenderer& NewSkinnedCube(Transform& bone)
    {
        Mesh& cube = NewCube();
        // The first four numbers are weights and the second four are bone indices, so every vertex
        // follows bone 0 with its full weight.
        const std::vector<BoneInfluence> weights(cube.GetVertexCount(), BoneInfluence{{1, 0, 0, 0}, {0, 0, 0, 0}});
        cube.SetBoneWeights(weights.data(), weights.size());
        // An identity bind pose makes mesh space and bone space the same, so moving the bone by
        // 1.2 moves the cube by exactly 1.2.
        Matrix4x4f pose;
        pose.SetIdentity();
        cube.SetBindposes(&pose, 1);
        Tamso::GameObject& gameObject = NewGameObject("SkinnedMeshRenderer", nullptr);
        SkinnedMeshRenderer& renderer =
            *static_cast<SkinnedMeshRenderer*>(gameObject.QueryComponentExactType(ClassID(SkinnedMeshRenderer)));
        renderer.SetMesh(&cube);
        renderer.SetQuality(kSkinQualityBone1);
        dynamic_array<PPtr<Transform>> bones;
        // The list has one entry to match the single bind pose; index 0 in the influences refers
        // to it.
        bones.push_back(PPtr<Transform>(&bone));
        renderer.SetBones(bones);
        return renderer;
    }

    void Draw(SkinnedMeshRenderer& renderer, Tamso::Material& material)
    {
        const VertexChannelBindings* const channels =
            material.SetPass(0, material.GetShader()->GetActiveSubShaderIndex());
        // A failed ASSERT returns from this helper only; the calling test carries on with its own
        // checks.
        ASSERT_NE(channels, nullptr);
        const TransformInfo& info = renderer.GetTransformInfo();
        SetupObjectMatrix(info.worldMatrix, info.transformType);
        renderer.Render(0, *channels);
    }
};

TEST_F(SkinnedDrawingTest, TheCubeDrawsWhereItsBoneMovedIt)
{
    Tamso::Material& red = NewMaterial(NewSolidShader("Test/Red", "(1,0,0,1)"));
    Transform& bone = *NewGameObject("Transform", nullptr).GetTransform();
    bone.SetPosition(Vector3f(1.2f, 0, 0));
    SkinnedMeshRenderer& renderer = NewSkinnedCube(bone);
    ClearTo(0, 0, 1);
    Draw(renderer, red);
    ASSERT_NE(nullptr, renderer.GetSkinVBO());
    const int middle = Size() / 2;
    // The centre stays blue only if the cube has left the origin. The other pixel, at 27/32 of the
    // width, is 2 * 27/32 - 1 = 0.6875 in clip space, which is x = 0.6875 * 1.73 = 1.19 in the
    // plane of the origin, close to the cube's new centre at 1.2.
    EXPECT_TRUE(Near(Read(middle, middle), 0, 0, 255)) << testing::PrintToString(Read(middle, middle));
    EXPECT_TRUE(Near(Read(Size() * 27 / 32, middle), 255, 0, 0)) << testing::PrintToString(Read(Size() * 27 / 32, middle));
}

TEST_F(SkinnedDrawingTest, ThePerFramePassSkinsTheRenderersOfTheSkinningList)
{
    // The scheduler has to exist before the per-frame pass runs and is destroyed as the last step,
    // after the renderer has left the skinning list.
    CreateJobScheduler(4);
    Tamso::Material& red = NewMaterial(NewSolidShader("Test/Red", "(1,0,0,1)"));
    Transform& bone = *NewGameObject("Transform", nullptr).GetTransform();
    SkinnedMeshRenderer& renderer = NewSkinnedCube(bone);
    ClearTo(0, 0, 1);
    Draw(renderer, red);  // the first draw skins it
    renderer.BecameVisible();
    EXPECT_TRUE(renderer.IsInSkinningList());
    // The bone moves after the first draw, so vertices left over from that draw would show red in
    // the centre and fail the check below.
    bone.SetPosition(Vector3f(-1.2f, 0, 0));
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(true);
    ClearTo(0, 0, 1);
    Draw(renderer, red);
    const int middle = Size() / 2;
    EXPECT_TRUE(Near(Read(middle, middle), 0, 0, 255)) << testing::PrintToString(Read(middle, middle));
    // 5/32 mirrors 27/32 about the centre: 2 * 5/32 - 1 = -0.6875, which is x = -1.19.
    EXPECT_TRUE(Near(Read(Size() * 5 / 32, middle), 255, 0, 0)) << testing::PrintToString(Read(Size() * 5 / 32, middle));
    renderer.BecameInvisible();
    EXPECT_FALSE(renderer.IsInSkinningList());
    DestroyJobScheduler();
}

// A physics module that keeps the positions handed to its skinned cloth.
class ClothPhysics : public NullPhysics
{
public:
    // Copies the first position and reduces the normals to whether there were any, so nothing is
    // read through the passed pointers after the call returns. A cloth that is still null means
    // that no call has arrived.
    void SkinnedClothSkinning(Tamso::Component& target, const Vector3f* positions, const Vector3f* normals,
                              const Vector4f*, int byteStride) override
    {
        cloth = &target;
        first = positions[0];
        hadNormals = normals != nullptr;
        stride = byteStride;
    }

    Tamso::Component* cloth = nullptr;
    Vector3f first = Vector3f::zero;
    bool hadNormals = false;
    int stride = 0;
};

TEST_F(SkinnedDrawingTest, ARendererWithASkinnedClothIsSkinnedOnlyInTheClothPass)
{
    ClothPhysics physics;
    // The seam holds a pointer to a local object, so it is set back to null at the end of the
    // test, before that object goes out of scope.
    Seams::Set<IPhysics>(&physics);
    Tamso::Material& red = NewMaterial(NewSolidShader("Test/Red", "(1,0,0,1)"));
    Transform& bone = *NewGameObject("Transform", nullptr).GetTransform();
    SkinnedMeshRenderer& renderer = NewSkinnedCube(bone);
    // Any component can play the cloth, since the test only compares its address; the bone's
    // transform is at hand.
    Tamso::Component& cloth = *bone.GetGameObject()->GetTransform();
    renderer.SetSkinnedCloth(&cloth);
    Draw(renderer, red);
    renderer.BecameVisible();
    ASSERT_TRUE(renderer.IsInSkinningList());

    // The rendering pass leaves it alone.
    bone.SetPosition(Vector3f(1.2f, 0, 0));
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(true);
    EXPECT_TRUE(renderer.GetSkinOutput().empty());
    EXPECT_EQ(physics.cloth, nullptr);

    // The cloth pass skins into memory around the root (the renderer's own transform, at the
    // origin), oriented as the world, and hands the cloth its vertices with normals.
    bone.SetRotation(Quaternionf(0.0f, 0.7071068f, 0.0f, 0.7071068f));
    SkinnedMeshRenderer::RendererList skinned(kMemTempAlloc);
    // With false the cloth pass runs, and it also lists the renderers it skinned. That list is
    // what the upload below works from, so the two calls have to keep this order.
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(false, &skinned);
    ASSERT_EQ(skinned.size(), 1u);
    EXPECT_EQ(skinned[0], &renderer);
    EXPECT_EQ(physics.cloth, &cloth);
    EXPECT_TRUE(physics.hadNormals);
    ASSERT_GT(physics.stride, 0);
    EXPECT_EQ(renderer.GetSkinOutput().size(), size_t(physics.stride) * size_t(renderer.GetMesh()->GetVertexCount()));
    // The mesh keeps its bind pose, so the expected values can be worked out from its first
    // vertex. The tolerance is needed because 0.7071068 is a rounded sine and cosine of 45
    // degrees, half the quarter turn.
    const Vector3f bindPose = *renderer.GetMesh()->GetVertexBegin();
    // A quarter turn about y moves (x, y, z) to (z, y, -x); the bone stands 1.2 along x.
    EXPECT_NEAR(physics.first.x, bindPose.z + 1.2f, 1e-5f);
    EXPECT_NEAR(physics.first.y, bindPose.y, 1e-5f);
    EXPECT_NEAR(physics.first.z, -bindPose.x, 1e-5f);
    // The upload puts them into the device buffer the renderer draws from.
    SkinnedMeshRenderer::UploadCpuSkinnedVertices(skinned);
    ClearTo(0, 0, 1);
    Draw(renderer, red);
    const int middle = Size() / 2;
    EXPECT_TRUE(Near(Read(middle, middle), 0, 0, 255)) << testing::PrintToString(Read(middle, middle));
    EXPECT_TRUE(Near(Read(Size() * 27 / 32, middle), 255, 0, 0)) << testing::PrintToString(Read(Size() * 27 / 32, middle));
    // The renderer leaves the skinning list first, then lets go of the cloth, and only then is the
    // physics module removed.
    renderer.BecameInvisible();
    renderer.SetSkinnedCloth(nullptr);
    Seams::Set<IPhysics>(nullptr);
}
}
