#include <gtest/gtest.h>

#include <vector>

#include "MeshDrawingFixture.h"
#include "Runtime/Camera/PassHelpers.h"
#include "Runtime/Filters/SkinnedMeshRenderer.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Threads/JobScheduler.h"

namespace
{
// A camera three units in front of the origin looking at it, with a 60 degree field of view; the
// unit cube is skinned to one bone.
class SkinnedDrawingTest : public MeshDrawingTest
{
protected:
    void SetUp() override
    {
        MeshDrawingTest::SetUp();
        Matrix4x4f view;
        view.SetTranslate(Vector3f(0, 0, -3));
        device->SetViewMatrix(view.GetPtr());
        Matrix4x4f projection;
        projection.SetPerspective(60.0f, 1.0f, 0.1f, 100.0f);
        device->SetProjectionMatrix(projection);
    }

    SkinnedMeshRenderer& NewSkinnedCube(Transform& bone)
    {
        Mesh& cube = NewCube();
        const std::vector<BoneInfluence> weights(cube.GetVertexCount(), BoneInfluence{{1, 0, 0, 0}, {0, 0, 0, 0}});
        cube.SetBoneWeights(weights.data(), weights.size());
        Matrix4x4f pose;
        pose.SetIdentity();
        cube.SetBindposes(&pose, 1);
        Tamso::GameObject& gameObject = NewGameObject("SkinnedMeshRenderer", nullptr);
        SkinnedMeshRenderer& renderer =
            *static_cast<SkinnedMeshRenderer*>(gameObject.QueryComponentExactType(ClassID(SkinnedMeshRenderer)));
        renderer.SetMesh(&cube);
        renderer.SetQuality(1);
        dynamic_array<PPtr<Transform>> bones;
        bones.push_back(PPtr<Transform>(&bone));
        renderer.SetBones(bones);
        return renderer;
    }

    void Draw(SkinnedMeshRenderer& renderer, Tamso::Material& material)
    {
        const VertexChannelBindings* const channels =
            material.SetPass(0, material.GetShader()->GetActiveSubShaderIndex());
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
    EXPECT_TRUE(Near(Read(middle, middle), 0, 0, 255)) << testing::PrintToString(Read(middle, middle));
    EXPECT_TRUE(Near(Read(Size() * 27 / 32, middle), 255, 0, 0)) << testing::PrintToString(Read(Size() * 27 / 32, middle));
}

TEST_F(SkinnedDrawingTest, ThePerFramePassSkinsTheRenderersOfTheSkinningList)
{
    CreateJobScheduler(4);
    Tamso::Material& red = NewMaterial(NewSolidShader("Test/Red", "(1,0,0,1)"));
    Transform& bone = *NewGameObject("Transform", nullptr).GetTransform();
    SkinnedMeshRenderer& renderer = NewSkinnedCube(bone);
    ClearTo(0, 0, 1);
    Draw(renderer, red);  // the first draw skins it
    renderer.BecameVisible();
    EXPECT_TRUE(renderer.IsInSkinningList());
    bone.SetPosition(Vector3f(-1.2f, 0, 0));
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(true);
    ClearTo(0, 0, 1);
    Draw(renderer, red);
    const int middle = Size() / 2;
    EXPECT_TRUE(Near(Read(middle, middle), 0, 0, 255)) << testing::PrintToString(Read(middle, middle));
    EXPECT_TRUE(Near(Read(Size() * 5 / 32, middle), 255, 0, 0)) << testing::PrintToString(Read(Size() * 5 / 32, middle));
    renderer.BecameInvisible();
    EXPECT_FALSE(renderer.IsInSkinningList());
    DestroyJobScheduler();
}
}
