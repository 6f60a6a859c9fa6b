#include <gtest/gtest.h>

#include "MeshDrawingFixture.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Renderers/IntermediateRenderer.h"
#include "Runtime/Camera/Culling/RendererScene.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Scene/TransformTypes.h"

namespace
{
class IntermediateRendererTest : public MeshDrawingTest
{
protected:
    void TearDown() override
    {
        GetRendererScene().ClearIntermediateRenderers();
        MeshDrawingTest::TearDown();
    }
    Camera& NewCamera()
    {
        Tamso::GameObject& gameObject = NewGameObject("Camera", nullptr);
        return *static_cast<Camera*>(gameObject.QueryComponentExactType(ClassID(Camera)));
    }
    Mesh& TwoSubmeshes()
    {
        MeshShape shape;
        shape.vertexCount = 6;
        shape.subMeshes = {{0, 1, 2}, {3, 4, 5, 3, 5, 4}};
        return NewMesh(shape);
    }
    MeshIntermediateRenderer* Add(Mesh* mesh, int layer, int subMesh, Camera* camera = nullptr,
                                  const Matrix4x4f& matrix = Matrix4x4f().SetIdentity())
    {
        return AddMeshIntermediateRenderer(matrix, mesh, 0, layer, true, false, subMesh, camera);
    }
    static size_t SceneCount() { return GetRendererScene().GetIntermediateRenderers().GetRendererCount(); }
};

TEST_F(IntermediateRendererTest, LayersAndSubmeshesOutOfRangeBecomeZero)
{
    Mesh& mesh = TwoSubmeshes();
    struct Case
    {
        int layer;
        int subMesh;
        int expectedLayer;
        int expectedSubMesh;
    };
    const Case cases[] = {{40, 3, 0, 0}, {-1, -1, 0, 0}, {31, 1, 31, 1}, {5, 2, 5, 0}};
    for (const Case& test : cases)
    {
        const MeshIntermediateRenderer* const renderer = Add(&mesh, test.layer, test.subMesh);
        EXPECT_EQ(renderer->GetLayer(), test.expectedLayer) << test.layer;
        EXPECT_EQ(renderer->GetLayerMask(), 1u << test.expectedLayer);
        EXPECT_EQ(renderer->GetSubMeshIndex(), test.expectedSubMesh) << test.subMesh;
        EXPECT_FALSE(renderer->GetReceiveShadows());
        EXPECT_TRUE(renderer->IsVisibleInScene());
    }
    // Without a mesh there is nothing to check the index against.
    EXPECT_EQ(Add(nullptr, 0, 7)->GetSubMeshIndex(), 7);
}

TEST_F(IntermediateRendererTest, SubmeshThreeOfTwoDrawsSubmeshZero)
{
    Mesh& mesh = TwoSubmeshes();
    MeshIntermediateRenderer* const renderer = Add(&mesh, 0, 3);
    VertexChannelBindings channels;
    renderer->Render(0, channels);
    EXPECT_EQ(Stats().triangles, 1);
}

TEST_F(IntermediateRendererTest, ARequestGoesToItsCameraOrToTheSceneForOneFrame)
{
    Camera& a = NewCamera();
    Camera& b = NewCamera();
    Mesh& mesh = TwoSubmeshes();
    const size_t before = SceneCount();
    Add(&mesh, 0, 0, &a);
    Add(&mesh, 0, 0);
    EXPECT_EQ(a.GetIntermediateRenderers().GetRendererCount(), 1u);
    EXPECT_EQ(b.GetIntermediateRenderers().GetRendererCount(), 0u);
    EXPECT_EQ(SceneCount(), before + 1);
    GetRendererScene().ClearIntermediateRenderers();
    EXPECT_EQ(SceneCount(), 0u);
    EXPECT_EQ(a.GetIntermediateRenderers().GetRendererCount(), 1u);
    a.GetIntermediateRenderers().Clear();
    EXPECT_TRUE(mesh.GetIntermediateUsers().Empty());
}

TEST_F(IntermediateRendererTest, AMeshDestroyedBeforeTheRenderDrawsNothing)
{
    Mesh& mesh = TwoSubmeshes();
    MeshIntermediateRenderer* const renderer = Add(&mesh, 0, 1);
    m_Objects.erase(std::find(m_Objects.begin(), m_Objects.end(), &mesh));
    DestroyAndDeleteObject(&mesh);
    EXPECT_EQ(renderer->GetMesh(), nullptr);
    VertexChannelBindings channels;
    renderer->Render(0, channels);
    EXPECT_EQ(Stats().drawCalls, 0);
    GetRendererScene().ClearIntermediateRenderers();
}

TEST_F(IntermediateRendererTest, TheMatrixFixesBoundsAndTransformTypeAndThePropertyBlockIsCopied)
{
    Mesh& mesh = NewMesh({{-1, -1, -1}, {1, 1, 1}, {1, -1, 1}}, {0, 1, 2});
    mesh.RecalculateBounds();
    Matrix4x4f scaled;
    scaled.SetScale(Vector3f(2, 2, 2));
    scaled.Get(0, 3) = 10;
    MeshIntermediateRenderer* const renderer = Add(&mesh, 0, 0, nullptr, scaled);
    const TransformInfo& info = renderer->GetTransformInfo();
    EXPECT_EQ(info.transformType, int(TransformTypeUniformScale));
    EXPECT_FLOAT_EQ(info.invScale, 0.5f);
    EXPECT_EQ(info.worldAABB.GetCenter(), Vector3f(10, 0, 0));
    EXPECT_EQ(info.worldAABB.GetExtent(), Vector3f(2, 2, 2));

    MaterialPropertyBlock block;
    block.AddFloat(7, 1.5f);
    renderer->SetPropertyBlock(block);
    block.Clear();
    block.AddFloat(7, 9.0f);
    ASSERT_NE(renderer->GetCustomProperties(), nullptr);
    EXPECT_EQ(*renderer->GetCustomProperties()->FindFloat(7), 1.5f);
}

TEST_F(IntermediateRendererTest, RequestsComeFromOnePoolThatTakesBlocksBack)
{
    Mesh& mesh = TwoSubmeshes();
    GetRendererScene().ClearIntermediateRenderers();
    const MeshIntermediateRenderer* const first = Add(&mesh, 0, 0);
    GetRendererScene().ClearIntermediateRenderers();
    EXPECT_EQ(Add(&mesh, 0, 0), first);
}
}
