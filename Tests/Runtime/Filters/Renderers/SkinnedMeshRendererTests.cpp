/*
 * Checks the skinned mesh renderer without a device: its serialized form, blend shape weights,
 * bounds, skinning into memory, baking and the binding to an animator. The fixture builds
 * renderers, bones and a three-vertex mesh from code and deletes them after each test. Most
 * expected numbers follow from that mesh, whose vertices lie at x = 0, 1 and 2 with identity bind
 * poses, so a bone's position is simply added to the vertices it moves. Tests that look at bounds
 * call UpdateTransformInfo after their changes, and those that look at vertices go through
 * SkinToMemory or BakeMesh. The last test replaces the animation module with a fake that is
 * installed through a global seam.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "LogCapture.h"
#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/Mesh/BlendShapeData.h"
#include "Runtime/Filters/SkinnedMeshRenderer.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Scene/TransformTypes.h"
#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"
#include "Runtime/Serialize/TypeTrees/TypeTreeRenamings.h"
#include "Runtime/Utilities/Seam.h"
#include "Support/SerializeRoundTrip.h"
#include "TestAnimator.h"

namespace
{
// Skinned renderers on game objects, bone transforms and meshes made from code.
class SkinnedMeshRendererTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // Game objects are added at the back of the list and components and meshes at the front,
        // so walking it backwards deletes the game objects first, newest to oldest, and then the
        // rest.
        for (auto object = m_Objects.rbegin(); object != m_Objects.rend(); ++object)
            DeleteObject(*object);
        Renderer::FlushTransformChanges();
    }

    // Gives each transform a game object of its own and records both for deletion. The position is
    // set last, once the transform is attached and the game object is active.
    Transform& MakeTransform(const Vector3f& position = Vector3f(0, 0, 0))
    {
        Tamso::GameObject* const gameObject = Tamso::NewGameObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
        m_Objects.push_back(gameObject);
        Transform* const transform =
            static_cast<Transform*>(Object::Produce(ClassID(Transform), 0, kMemBaseObject, kCreateObjectDefault));
        transform->Reset();
        gameObject->AddComponentInternal(transform);
        m_Objects.insert(m_Objects.begin(), transform);
        gameObject->Activate();
        transform->SetPosition(position);
        return *transform;
    }

    // The renderer sits on a new game object at the origin. Tests that set no root bone use this
    // transform as the root, so moving it changes the space the vertices are skinned into.
    SkinnedMeshRenderer& MakeRenderer()
    {
        Transform& transform = MakeTransform();
        SkinnedMeshRenderer* const renderer = static_cast<SkinnedMeshRenderer*>(
            Object::Produce(ClassID(SkinnedMeshRenderer), 0, kMemBaseObject, kCreateObjectDefault));
        renderer->Reset();
        transform.GetGameObject()->AddComponentInternal(renderer);
        m_Objects.insert(m_Objects.begin(), renderer);
        return *renderer;
    }

    // A triangle at x = 0, 1, 2: vertex 0 and 1 follow bone 0, vertex 2 bone 1; bone 2 moves none.
    Mesh& MakeSkinnedMesh(int channels = 0)
    {
        Mesh* const mesh = static_cast<Mesh*>(Object::Produce(ClassID(Mesh), 0, kMemBaseObject, kCreateObjectDefault));
        m_Objects.insert(m_Objects.begin(), mesh);
        const Vector3f positions[3] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(2, 0, 0)};
        mesh->SetVertices(positions, 3);
        const uint32_t indices[3] = {0, 1, 2};
        mesh->SetIndices(indices, 3, 0, kPrimitiveTriangles);
        // Weights come first, then bone indices: the last entry gives vertex 2 the full weight of
        // bone 1.
        const BoneInfluence weights[3] = {{{1, 0, 0, 0}, {0, 0, 0, 0}}, {{1, 0, 0, 0}, {0, 0, 0, 0}},
                                          {{1, 0, 0, 0}, {1, 0, 0, 0}}};
        mesh->SetBoneWeights(weights, 3);
        // There are three poses although only bones 0 and 1 are used, so tests can pass a third
        // bone and check that it has no effect.
        Matrix4x4f poses[3];
        for (Matrix4x4f& pose : poses)
            pose.SetIdentity();
        mesh->SetBindposes(poses, 3);
        if (channels > 0)
        {
            BlendShapeData shapes;
            // The channels have no frames and move nothing; they only give the mesh a channel
            // count, which limits the blend shape weights.
            for (int c = 0; c < channels; ++c)
                shapes.channels.push_back(MeshBlendShapeChannel());
            mesh->SetBlendShapeData(shapes);
        }
        return *mesh;
    }

    void SetBones(SkinnedMeshRenderer& renderer, const std::vector<Transform*>& bones)
    {
        dynamic_array<PPtr<Transform>> list;
        for (Transform* bone : bones)
            list.push_back(PPtr<Transform>(bone));
        renderer.SetBones(list);
    }

private:
    std::vector<Object*> m_Objects;
};

TEST_F(SkinnedMeshRendererTest, TheSerializedFormMatchesAHandMadeFixtureAndRoundTrips)
{
    // Writes the fields in the order in which the renderer transfers them, base class first. An
    // added, removed or reordered field, or a changed alignment, makes the comparison below fail.
    ByteWriter w;
    w.Int(0).Int(0);                               // the game object
    w.Bool(true).Bool(true).Bool(true).Byte(255);  // enabled, cast, receive, lightmap index
    w.Float(1).Float(1).Float(0).Float(0);         // tiling and offset
    w.Int(0);                                      // no material slots
    w.Int(0);                                      // subset indices
    w.Int(0).Int(0);                               // static batch root
    w.Bool(false).Align();                         // light probes
    w.Int(0).Int(0).Align();                       // light probe anchor
    w.Byte(0).Byte(0).Byte(0).Byte(0);             // sorting layer and order
    w.Int(2);                                      // m_Quality
    w.Bool(true).Align();                          // m_UpdateWhenOffscreen
    w.Int(0).Int(0);                               // m_Mesh
    w.Int(0).Align();                              // m_Bones
    // The array is written as its length and then its values; 150 shows that a weight above 100
    // survives the round trip.
    w.Int(2).Float(25).Float(150);                 // m_BlendShapeWeights
    w.Int(0).Int(0);                               // m_RootBone
    w.Float(1).Float(2).Float(3).Float(0.5f).Float(0.25f).Float(4);  // m_AABB
    w.Bool(false).Align();                         // m_DirtyAABB
    const std::vector<uint8_t> fixture = w.Bytes();

    SkinnedMeshRenderer& renderer = MakeRenderer();
    // The return value is compared with the whole fixture, so a read that stops early is noticed
    // even when the fields it did read are right.
    EXPECT_EQ(fixture.size(), ReadObject(renderer, fixture));
    EXPECT_EQ(2, renderer.GetQuality());
    EXPECT_TRUE(renderer.GetUpdateWhenOffscreen());
    EXPECT_EQ(2, renderer.GetBlendShapeWeightCount());
    EXPECT_EQ(Vector3f(1, 2, 3), renderer.GetStoredAABB().GetCenter());
    EXPECT_EQ(Vector3f(0.5f, 0.25f, 4), renderer.GetStoredAABB().GetExtent());
    EXPECT_FALSE(renderer.IsStoredAABBDirty());
    // Writing the object back has to give the same bytes, so fields without a getter check above
    // are covered as well.
    EXPECT_EQ(fixture, WriteObject(renderer));
}

TEST_F(SkinnedMeshRendererTest, TheTypeTreeIsVersionTwoAndOldFieldNamesAreRenamed)
{
    SkinnedMeshRenderer& renderer = MakeRenderer();
    TypeTree tree;
    BuildObjectTypeTree(renderer, tree);
    EXPECT_EQ(2, tree.m_Version);
    // The mask picks out the one bit under test, so other flags on the field do not affect the
    // result.
    EXPECT_EQ(0x800u, TypeTree::FindByPath(tree, "m_Quality")->m_MetaFlags & 0x800u);
    EXPECT_EQ(0x800u, TypeTree::FindByPath(tree, "m_UpdateWhenOffscreen")->m_MetaFlags & 0x800u);
    EXPECT_EQ(1u, TypeTree::FindByPath(tree, "m_Bones")->m_MetaFlags & 1u);
    EXPECT_EQ(1u, TypeTree::FindByPath(tree, "m_DirtyAABB")->m_MetaFlags & 1u);
    EXPECT_NE(nullptr, TypeTree::FindByPath(tree, "m_AABB.m_Extent"));
    // The old name comes first and the current one second.
    EXPECT_TRUE(IsFieldRenaming("SkinnedMeshRenderer", "m_LodMesh", "m_Mesh"));
    EXPECT_TRUE(IsFieldRenaming("SkinnedMeshRenderer", "m_Animation", "m_DisableAnimationWhenOffscreen"));
}

TEST_F(SkinnedMeshRendererTest, BlendShapeWeightsGrowWithinTheChannelsAndRefuseOtherIndices)
{
    SkinnedMeshRenderer& renderer = MakeRenderer();
    renderer.SetMesh(&MakeSkinnedMesh(3));
    LogCapture capture;
    // Valid indices are 0 to 2 for three channels. The message reports the current length of the
    // weight array, still 0, and not the channel count; a refused call must not grow the array
    // either.
    renderer.SetBlendShapeWeight(3, 1.0f);
    EXPECT_TRUE(capture.Contains("Array index (3) is out of bounds (size=0)"));
    EXPECT_EQ(0, renderer.GetBlendShapeWeightCount());

    renderer.SetBlendShapeWeight(1, 150.0f);
    // The first accepted weight grows the array to the full channel count, not just to index 1,
    // and fills the other entries with 0. The value 150 is stored without clamping.
    EXPECT_EQ(3, renderer.GetBlendShapeWeightCount());
    EXPECT_EQ(0.0f, renderer.GetBlendShapeWeight(0));
    EXPECT_EQ(150.0f, renderer.GetBlendShapeWeight(1));

    LogCapture negative;
    renderer.SetBlendShapeWeight(-1, 5.0f);
    EXPECT_TRUE(negative.Contains("Array index (-1) is out of bounds (size=3)"));
    // Reading outside the array gives 0, and the refused write has left the stored weight alone.
    EXPECT_EQ(0.0f, renderer.GetBlendShapeWeight(-1));
    EXPECT_EQ(150.0f, renderer.GetBlendShapeWeight(1));
}

TEST_F(SkinnedMeshRendererTest, AMeshWithoutSkinOrBlendShapesIsRefusedOnEachDraw)
{
    SkinnedMeshRenderer& renderer = MakeRenderer();
    Mesh& mesh = MakeSkinnedMesh();
    // Removing the weights leaves neither influences nor blend shapes, although the bind poses are
    // still there.
    mesh.SetBoneWeights(nullptr, 0);
    renderer.SetMesh(&mesh);
    for (int draw = 0; draw < 2; ++draw)
    {
        // A new capture for each draw makes sure that the second draw logs the message itself and
        // that it is not given only once.
        LogCapture capture;
        renderer.Render(0, ChannelAssigns());
        EXPECT_TRUE(capture.Contains("SkinnedMeshRenderer requires a mesh with skinning or blendshape information."));
    }
}

TEST_F(SkinnedMeshRendererTest, StoredBoundsFollowTheRootAndIgnoreTheBones)
{
    SkinnedMeshRenderer& renderer = MakeRenderer();
    renderer.SetMesh(&MakeSkinnedMesh());
    Transform& bone0 = MakeTransform();
    Transform& bone1 = MakeTransform();
    Transform& bone2 = MakeTransform();
    SetBones(renderer, {&bone0, &bone1, &bone2});
    Transform& root = MakeTransform(Vector3f(10, 0, 0));
    renderer.SetRootBone(PPtr<Transform>(&root));
    // The box is given as centre and extent in the root bone's space. The root stands at x = 10,
    // so the world centre is 10 + 1 = 11 and the extent is unchanged.
    renderer.SetSkinnedLocalAABB(AABB(Vector3f(1, 0, 0), Vector3f(1, 1, 1)));
    // Vertex 2 follows this bone, so bounds computed from the bones would reach up to y = 100. The
    // stored box must not react.
    bone1.SetPosition(Vector3f(0, 100, 0));
    renderer.UpdateTransformInfo();
    EXPECT_EQ(Vector3f(11, 0, 0), renderer.GetTransformInfo().worldAABB.GetCenter());
    EXPECT_EQ(Vector3f(1, 1, 1), renderer.GetTransformInfo().worldAABB.GetExtent());
}

TEST_F(SkinnedMeshRendererTest, UpdateWhenOffscreenBoundsFollowTheInfluencingBones)
{
    SkinnedMeshRenderer& renderer = MakeRenderer();
    renderer.SetMesh(&MakeSkinnedMesh());
    Transform& bone0 = MakeTransform();
    Transform& bone1 = MakeTransform(Vector3f(0, 5, 0));
    // If this bone were counted, the minimum would drop to y = -1000.
    Transform& bone2 = MakeTransform(Vector3f(0, -1000, 0));  // influences no vertex
    SetBones(renderer, {&bone0, &bone1, &bone2});
    // This switches from the stored box to bounds worked out from the bones, and no box is set
    // here. Bone 1 lifts vertex 2 from (2, 0, 0) to (2, 5, 0), which gives the maximum.
    renderer.SetUpdateWhenOffscreen(true);
    renderer.UpdateTransformInfo();
    // Vertices 0 and 1 at y 0, vertex 2 moved to (2, 5, 0).
    const AABB& world = renderer.GetTransformInfo().worldAABB;
    EXPECT_EQ(Vector3f(0, 0, 0), world.GetMin());
    EXPECT_EQ(Vector3f(2, 5, 0), world.GetMax());
}

TEST_F(SkinnedMeshRendererTest, OneBonePerVertexDropsTheNonUniformScaleBit)
{
    SkinnedMeshRenderer& renderer = MakeRenderer();
    renderer.SetMesh(&MakeSkinnedMesh());
    SetBones(renderer, {&MakeTransform(), &MakeTransform(), &MakeTransform()});
    // No transform is given a scale here, so the bit depends on the quality alone: it is set for
    // two and four bones per vertex and cleared for one. The transform info has to be updated
    // after each change of quality.
    for (const SkinQuality quality : {kSkinQualityBone1, kSkinQualityBone2, kSkinQualityBone4})
    {
        renderer.SetQuality(quality);
        renderer.UpdateTransformInfo();
        EXPECT_EQ(quality != kSkinQualityBone1, (renderer.GetTransformInfo().transformType & TransformTypeNonUniformScale) != 0);
    }
}

// Skins into the renderer's memory buffer, without a device; the output's positions.
std::vector<Vector3f> SkinToMemory(SkinnedMeshRenderer& renderer, bool expectPrepared = true)
{
    // Goes through the three steps of a skin job by hand: prepare, run the body, release. When
    // preparing fails there is nothing to run or release, and the result is empty, so callers
    // check the size before they index into it.
    SkinningDescription job;
    const bool prepared = renderer.PrepareSkin(
        0, SkinnedMeshRenderer::kSkinNoBuffer | SkinnedMeshRenderer::kSkinToMemory, job);
    EXPECT_EQ(expectPrepared, prepared);
    if (!prepared)
        return {};
    EXPECT_EQ(1, SkinningJobBody(&job));
    ReleaseSkinningDescription(job);
    std::vector<Vector3f> positions;
    // The stride and the vertex count are read after the release, so releasing has to leave these
    // fields of the description as they are.
    const int stride = GetSkinnedVertexSize(job);
    for (int v = 0; v < job.vertexCount; ++v)
    {
        Vector3f position;
        // The output is a plain byte buffer, so each position is copied out from the start of its
        // vertex; whatever else the stride covers is skipped.
        std::memcpy(&position, renderer.GetSkinOutput().data() + size_t(v) * size_t(stride), sizeof(position));
        positions.push_back(position);
    }
    return positions;
}

TEST_F(SkinnedMeshRendererTest, BonesMoveTheirVerticesInTheRootSpace)
{
    SkinnedMeshRenderer& renderer = MakeRenderer();
    renderer.SetMesh(&MakeSkinnedMesh());
    renderer.SetQuality(kSkinQualityBone4);
    Transform& bone1 = MakeTransform(Vector3f(0, 3, 0));
    SetBones(renderer, {&MakeTransform(), &bone1, &MakeTransform()});
    // No root bone is set, so the renderer's own transform is the root and its position is
    // subtracted. Vertex 1 becomes (1, 0, 0) - (0, 0, 1) = (1, 0, -1), and vertex 2, lifted by
    // bone 1, becomes (2, 0 + 3, 0 - 1) = (2, 3, -1).
    renderer.GetGameObject()->GetTransform()->SetPosition(Vector3f(0, 0, 1));
    const std::vector<Vector3f> skinned = SkinToMemory(renderer);
    ASSERT_EQ(3u, skinned.size());
    EXPECT_EQ(Vector3f(1, 0, -1), skinned[1]);
    EXPECT_EQ(Vector3f(2, 3, -1), skinned[2]);
}

TEST_F(SkinnedMeshRendererTest, InfluencesBeyondTheBindPosesAreRefused)
{
    SkinnedMeshRenderer& renderer = MakeRenderer();
    Mesh& mesh = MakeSkinnedMesh();
    Matrix4x4f pose;
    pose.SetIdentity();
    // One pose and one bone agree with each other, so what gets refused is vertex 2, whose
    // influence names bone 1.
    mesh.SetBindposes(&pose, 1);
    renderer.SetMesh(&mesh);
    SetBones(renderer, {&MakeTransform()});
    LogCapture capture;
    SkinToMemory(renderer, false);
    EXPECT_TRUE(capture.Contains("Bone influences do not match bones."));
}

TEST_F(SkinnedMeshRendererTest, ABlendShapeOnlyMeshIsSkinnedAtZeroWeights)
{
    SkinnedMeshRenderer& renderer = MakeRenderer();
    Mesh& mesh = MakeSkinnedMesh(2);
    mesh.SetBoneWeights(nullptr, 0);
    renderer.SetMesh(&mesh);
    // No weight is ever set, yet preparing must succeed and write the unchanged positions. The
    // second round shows that this also holds when nothing has changed since the first.
    for (int frame = 0; frame < 2; ++frame)
    {
        const std::vector<Vector3f> skinned = SkinToMemory(renderer);
        ASSERT_EQ(3u, skinned.size());
        EXPECT_EQ(Vector3f(2, 0, 0), skinned[2]);
    }
}

TEST_F(SkinnedMeshRendererTest, BakingUsesTheRenderersOwnSpaceAndKeepsTheRootBone)
{
    SkinnedMeshRenderer& renderer = MakeRenderer();
    renderer.SetMesh(&MakeSkinnedMesh());
    renderer.SetQuality(kSkinQualityBone1);
    Transform& bone1 = MakeTransform(Vector3f(0, 3, 0));
    SetBones(renderer, {&MakeTransform(), &bone1, &MakeTransform()});
    // The root is far away on purpose: if the bake used its space, the results would be shifted by
    // 100 along x.
    Transform& root = MakeTransform(Vector3f(100, 0, 0));
    renderer.SetRootBone(PPtr<Transform>(&root));
    renderer.GetGameObject()->GetTransform()->SetPosition(Vector3f(0, 1, 0));
    // The target starts as a skinned mesh, so the check for empty bone weights shows that baking
    // removes them.
    Mesh& baked = MakeSkinnedMesh();
    renderer.BakeMesh(baked);
    EXPECT_EQ(&root, static_cast<Transform*>(renderer.GetRootBone()));
    ASSERT_EQ(3u, baked.GetVertexCount());
    EXPECT_TRUE(baked.GetBoneWeights().empty());
    // Baked vertices are relative to the renderer at (0, 1, 0): vertex 1 is (1, 0 - 1, 0), and
    // vertex 2 is (2, 3 - 1, 0) after bone 1 has lifted it by 3. Vertex 0 ends at (0, -1, 0) and
    // gives the lower corner of the bounds.
    EXPECT_EQ(Vector3f(1, -1, 0), baked.GetVertexBegin()[1]);
    EXPECT_EQ(Vector3f(2, 2, 0), baked.GetVertexBegin()[2]);
    EXPECT_EQ(Vector3f(0, -1, 0), baked.GetBounds().GetMin());
    EXPECT_EQ(Vector3f(2, 2, 0), baked.GetBounds().GetMax());
}

// The animation module as a fake: a skeleton whose node i sits at (i, 0, 0) after the offset,
// and no evaluated pose.
class FakeAnimation final : public IAnimation
{
public:
    const velmoro::SkeletonPose* GetGlobalSkeletonPose(Tamso::Component&) override { return nullptr; }
    // Places each bone by its mapped node, not by its position in the list, so a wrong map shows
    // up in the matrices.
    bool CalculateBoneMatrices(Tamso::Component&, const uint16_t* map, int count, Matrix4x4f* out) override
    {
        for (int i = 0; i < count; ++i)
            out[i].SetTranslate(Vector3f(float(map[i]) + offset, 0, 0));
        return true;
    }
    JobFunction GetSkinningJob() override { return nullptr; }
    // Uses the hash itself as the node index, so test hashes must be small enough for 16 bits. The
    // counter lets a test tell a new binding from a reused one.
    bool MapBonesToSkeleton(Tamso::Component&, const uint32_t* hashes, int count, uint16_t* map) override
    {
        ++binds;
        for (int i = 0; i < count; ++i)
            map[i] = uint16_t(hashes[i]);
        return true;
    }
    int binds = 0;
    float offset = 0.0f;
};

TEST_F(SkinnedMeshRendererTest, WithoutBonesTheAnimatorOfAnAncestorGivesThemAndEventThreeRebinds)
{
    FakeAnimation animation;
    Seams::Set<IAnimation>(&animation);
    SkinnedMeshRenderer& renderer = MakeRenderer();
    Mesh& mesh = MakeSkinnedMesh();
    const uint32_t hashes[3] = {0, 1, 2};
    mesh.SetBoneNameHashes(hashes, 3);
    renderer.SetMesh(&mesh);
    Transform& parent = MakeTransform();
    // The animator goes on the parent and not on the renderer's own game object, so the renderer
    // has to search upwards to find it.
    renderer.GetGameObject()->GetTransform()->SetParent(&parent);
    TestAnimator* const animator =
        static_cast<TestAnimator*>(Object::Produce(TestAnimator::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    parent.GetGameObject()->AddComponentInternal(animator);

    Matrix4x4f bones[3];
    ASSERT_TRUE(renderer.GetBoneWorldMatrices(bones, 3));
    EXPECT_EQ(animator, renderer.GetBoundAnimator());
    EXPECT_EQ(Vector3f(2, 0, 0), bones[2].GetPosition());
    // The second request must reuse the binding made by the first, hence a single bind. Bone 2 has
    // hash 2 and so stands at (2, 0, 0).
    EXPECT_TRUE(renderer.GetBoneWorldMatrices(bones, 3));
    EXPECT_EQ(1, animation.binds);

    // The destroyed event leaves the binding in place; only the event for cleared bindings drops
    // it. The next request then finds the animator again and maps the bones a second time.
    animator->Raise(kObjectEventDestroyed);
    EXPECT_EQ(animator, renderer.GetBoundAnimator());
    animator->Raise(kObjectEventBindingsCleared);
    EXPECT_EQ(nullptr, renderer.GetBoundAnimator());
    EXPECT_TRUE(renderer.GetBoneWorldMatrices(bones, 3));
    EXPECT_EQ(2, animation.binds);

    const uint32_t fewer[2] = {0, 1};
    mesh.SetBoneNameHashes(fewer, 2);
    // The binding is released so that the next request looks at the new hashes. Two hashes against
    // three bind poses is a mismatch, and the request fails with an error.
    renderer.ReleaseAnimatorBinding();
    LogCapture capture;
    EXPECT_FALSE(renderer.GetBoneWorldMatrices(bones, 3));
    EXPECT_TRUE(capture.Contains("Bones do not match bindpose."));
    // The animator was not added to the fixture's list, so the test deletes it itself. The seam is
    // cleared before the local fake goes out of scope.
    DeleteObject(animator);
    Seams::Set<IAnimation>(nullptr);
}
}
