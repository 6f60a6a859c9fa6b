/*
 * Checks which submesh, mesh and colour values a mesh renderer uses when it draws. Triangle counts
 * from the device statistics reveal the submesh behind a draw, so the test mesh gives each submesh
 * a different count. Further tests follow the bounds of a statically batched renderer, the life of
 * the mesh copy made for non-uniform scale, and animated material properties in linear colour
 * space. The last of these changes process-wide graphics settings and has to put them back before
 * it ends.
 */
#include <gtest/gtest.h>

#include "MeshDrawingFixture.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Filters/RendererAnimationBinding.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"

namespace
{
// Adds a mesh whose submeshes can be told apart by triangle count, and a way to read that count
// for each material slot.
class MeshRendererTest : public MeshDrawingTest
{
protected:
    // Submesh 0 one triangle, submesh 1 two, submesh 2 (when asked) three; six vertices spread
    // along the axes so each submesh has its own bounds.
    Mesh& NewThreeRangeMesh(int subMeshes)
    {
        MeshShape shape;
        shape.vertexCount = 9;
        // The lists hold 3, 6 and 9 indices, which is 1, 2 and 3 triangles, so a count names the
        // submesh drawn.
        shape.subMeshes = {{0, 1, 2}, {3, 4, 5, 3, 5, 4}, {6, 7, 8, 6, 8, 7, 7, 6, 8}};
        // Cuts the list to the first submeshes asked for; a number above three would append empty
        // ones.
        shape.subMeshes.resize(size_t(subMeshes));
        return NewMesh(shape);
    }
    // The triangles drawn by each material slot in turn.
    std::vector<int> TrianglesPerSlot(MeshRenderer& renderer)
    {
        std::vector<int> triangles;
        for (int slot = 0; slot < renderer.GetMaterialCount(); ++slot)
        {
            // Without the reset each entry would also include the triangles of the slots before
            // it.
            ResetStats();
            // Render takes a submesh index, not a slot, so the slot is mapped first.
            renderer.Render(renderer.GetSubsetIndex(slot), channels);
            triangles.push_back(Stats().triangles);
        }
        return triangles;
    }

    VertexChannelBindings channels;
};

TEST_F(MeshRendererTest, MaterialSlotsBeyondTheSubmeshesDrawTheLastSubmeshAgain)
{
    MeshRenderer& renderer = NewRenderer(&NewThreeRangeMesh(2));
    renderer.SetMaterialCount(3);
    // Slot 2 maps to submesh 2, but the last one is 1, so its two triangles are drawn a second
    // time.
    EXPECT_EQ(TrianglesPerSlot(renderer), (std::vector<int>{1, 2, 2}));
    ResetStats();
    // Minus one also draws the last submesh: two triangles, where the first submesh would give one
    // and the whole mesh three.
    renderer.Render(-1, channels);
    EXPECT_EQ(Stats().triangles, 2);
}

TEST_F(MeshRendererTest, ARendererWithoutMeshOrWithADestroyedMeshDrawsNothingAndHasZeroBounds)
{
    MeshRenderer& empty = NewRenderer(nullptr);
    empty.Render(0, channels);
    empty.UpdateLocalAABB();
    EXPECT_EQ(empty.GetLocalAABB().GetExtent(), Vector3f(0, 0, 0));
    EXPECT_EQ(empty.GetMeshID(), 0);

    Mesh& doomed = NewMesh(MeshShape{});
    MeshRenderer& renderer = NewRenderer(&doomed);
    EXPECT_EQ(renderer.GetMeshID(), doomed.GetMeshID());
    // Taken off the fixture's list first, or TearDown would destroy the mesh a second time.
    m_Objects.erase(std::find(m_Objects.begin(), m_Objects.end(), &doomed));
    DestroyAndDeleteObject(&doomed);
    // Destroying the mesh has to clear the renderer's raw pointer, which would otherwise dangle
    // into the draw below.
    EXPECT_EQ(renderer.GetCachedMesh(), nullptr);
    renderer.Render(0, channels);
    // The statistics were not reset in between, so zero covers both renderers' draws.
    EXPECT_EQ(Stats().drawCalls, 0);
}

TEST_F(MeshRendererTest, AStaticallyBatchedRendererBoundsTheSubmeshesItDrawsClampedToTheLast)
{
    Mesh& mesh = NewThreeRangeMesh(3);
    for (uint32_t s = 0; s < 3; ++s)
        mesh.RecalculateSubMeshBounds(s);
    MeshRenderer& renderer = NewRenderer(&mesh);
    // Setting a subset index is what turns the renderer into a statically batched one; until then
    // the ID is zero.
    EXPECT_EQ(renderer.GetStaticBatchMeshID(), 0);
    renderer.SetMaterialCount(2);
    renderer.SetSubsetIndex(0, 1);
    renderer.SetSubsetIndex(1, 7);  // past the submeshes: the last one
    renderer.UpdateLocalAABB();
    EXPECT_EQ(renderer.GetStaticBatchMeshID(), mesh.GetInstanceID());
    const AABB& ranges1 = mesh.GetSubMesh(1).localAABB;
    const AABB& ranges2 = mesh.GetSubMesh(2).localAABB;
    // The expected box is the union of both submesh boxes. In x, vertices 3 to 5 span 0.03 to 0.05
    // and vertices 6 to 8 span 0.06 to 0.08, so the union has centre 0.055 and extent 0.025.
    const Vector3f minimum = Min(ranges1.GetCenter() - ranges1.GetExtent(), ranges2.GetCenter() - ranges2.GetExtent());
    const Vector3f maximum = Max(ranges1.GetCenter() + ranges1.GetExtent(), ranges2.GetCenter() + ranges2.GetExtent());
    EXPECT_EQ(renderer.GetLocalAABB().GetCenter(), (minimum + maximum) * 0.5f);
    EXPECT_EQ(renderer.GetLocalAABB().GetExtent(), (maximum - minimum) * 0.5f);

    renderer.SetMaterialCount(1);
    // With a single slot there is no union to hide behind: index 9 must give exactly the last
    // submesh's box.
    renderer.SetSubsetIndex(0, 9);
    renderer.UpdateLocalAABB();
    EXPECT_EQ(renderer.GetLocalAABB().GetCenter(), ranges2.GetCenter());
}

TEST_F(MeshRendererTest, TheScaledCopyFollowsTheScaleAndTheMesh)
{
    Mesh& mesh = NewMesh(MeshShape{});
    MeshRenderer& renderer = NewRenderer(&mesh, Vector3f(2, 1, 1));
    Transform& transform = *renderer.GetGameObject()->GetTransform();
    Mesh* const copy = renderer.GetMeshForRendering();
    ASSERT_NE(copy, &mesh);
    EXPECT_EQ(copy->GetHideFlags(), 13);
    EXPECT_FLOAT_EQ(copy->GetVertexBegin()[1].x, 2 * mesh.GetVertexBegin()[1].x);

    // Below the tolerance in every element: the same copy, not rebuilt.
    copy->GetVertexBegin()[1].x = 42.0f;
    transform.SetLocalScale(Vector3f(2.000001f, 1, 1));
    EXPECT_EQ(renderer.GetMeshForRendering(), copy);
    EXPECT_EQ(copy->GetVertexBegin()[1].x, 42.0f);

    // A changed mesh rebuilds the copy at the same scale.
    const Vector3f moved[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh.SetVertices(moved, 3);
    EXPECT_EQ(renderer.GetMeshForRendering(), copy);
    // The same object is refilled: x is 1 times a scale of about 2, and the marker is gone.
    EXPECT_NEAR(copy->GetVertexBegin()[1].x, 2.0f, 1e-4f);

    transform.SetLocalScale(Vector3f(3, 3, 3));
    // Once the scale is uniform the original mesh is drawn again and the copy is dropped.
    EXPECT_EQ(renderer.GetMeshForRendering(), &mesh);
    EXPECT_EQ(renderer.GetScaledMesh(), nullptr);
}

TEST_F(MeshRendererTest, AUniformScaleNeverMakesACopy)
{
    Mesh& mesh = NewMesh(MeshShape{});
    MeshRenderer& renderer = NewRenderer(&mesh, Vector3f(2, 2, 2));
    EXPECT_EQ(renderer.GetMeshForRendering(), &mesh);
    EXPECT_EQ(renderer.GetScaledMesh(), nullptr);
}

// Rendering in linear colour space, animation curves read colours back in gamma space and
// vectors as they are stored.
TEST_F(MeshRendererTest, InLinearColourSpaceCurvesReadOnlyColoursBackInGammaSpace)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    // The capability is global to the process, so its value is kept and restored at the end. The
    // checks are EXPECTs, which let a failing test still reach that cleanup.
    const bool hadSRGB = caps.hasSRGBReadWrite;
    caps.hasSRGBReadWrite = true;
    PlayerSettings* const settings =
        static_cast<PlayerSettings*>(Object::Produce(ClassID(PlayerSettings), 0, kMemManager, kCreateObjectDefault));
    settings->m_ActiveColorSpace = 1;
    SetManagerPtrInContext(kPlayerSettingsSlot, settings);

    // One Vector and one Color property, so that the conversion can be seen to apply to the second
    // alone.
    Tamso::Material& material = NewMaterial(NewShader(
        "Shader \"Linear\" { Properties { _BindingVec (\"V\", Vector) = (0.5, 0.25, 0, 1) "
        "_BindingTint (\"C\", Color) = (0.5, 0.5, 0.5, 1) } SubShader { Pass { Color [_BindingTint] } } }"));
    MeshRenderer& renderer = NewRenderer(&NewCube());
    renderer.SetMaterialCount(1);
    renderer.SetMaterial(&material, 0);

    const RendererMaterialAnimationBinding binding;
    // Parses the name as a float curve, then binds the resulting attribute word to the renderer.
    const auto bind = [&](const char* name) {
        uint32_t attribute = 0;
        EXPECT_TRUE(binding.ParseAttributeName(name, false, attribute)) << name;
        BoundCurve bound;
        binding.BindToTarget(renderer, attribute, bound);
        return bound;
    };
    const BoundCurve vectorX = bind("material._BindingVec.x");
    const BoundCurve vectorY = bind("material._BindingVec.y");
    const BoundCurve red = bind("material._BindingTint.r");
    // From the material.
    EXPECT_EQ(binding.GetFloatValue(vectorX), 0.5f);
    EXPECT_EQ(binding.GetFloatValue(vectorY), 0.25f);
    EXPECT_NEAR(binding.GetFloatValue(red), 0.5f, 1e-4f);
    // From the block the curves write.
    binding.SetFloatValue(vectorX, 0.75f);
    // The write converts 0.75 from gamma to linear: ((0.75 + 0.055) / 1.055) ^ 2.4 is about
    // 0.5225. Reading converts it back, hence the tolerance, while the vector component must match
    // exactly.
    binding.SetFloatValue(red, 0.75f);
    FastPropertyName tint;
    tint.Init("_BindingTint");
    EXPECT_NEAR(renderer.GetCustomProperties()->FindVector(tint.index)[0], 0.5225f, 1e-3f); // 0.75 in linear space
    EXPECT_EQ(binding.GetFloatValue(vectorX), 0.75f);
    EXPECT_NEAR(binding.GetFloatValue(red), 0.75f, 1e-4f);

    // The slot is emptied before the settings object is deleted, so it does not keep a dangling
    // pointer.
    SetManagerPtrInContext(kPlayerSettingsSlot, nullptr);
    DeleteObject(settings);
    caps.hasSRGBReadWrite = hadSRGB;
}
}
