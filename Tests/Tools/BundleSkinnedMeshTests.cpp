/*
 * Follows a skinned mesh from its description lines to the loaded mesh and the components that use
 * it. The first two tests run only the parser: one checks the parsed bones, weights and triangles,
 * the other the exact text of each error. The round-trip tests write bundles, read the mesh back
 * from its file and compare weights, bind poses and bone hashes, while the renderer and the
 * Animator are looked up as the builder's own objects in memory. Index ranges are checked when a
 * bundle is written and not when it is parsed, so those refusals are tested last, through the log.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "BundleRoundTrip.h"
#include "LogCapture.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Avatar/Avatar.h"
#include "Runtime/Animation/Eval/Human/AvatarConstant.h"
#include "Runtime/Animation/Eval/Human/Skeleton.h"
#include "Runtime/Files/CurrentDirectory.h"
#include "Runtime/Files/TemporaryFolder.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Filters/SkinnedMeshRenderer.h"
#include "Runtime/Loading/PreloadManager.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/Files/PersistentManager.h"
#include "Runtime/Serialize/Files/SerializedFile.h"
#include "Runtime/Utilities/CRC32.h"
#include "Tools/DataBuilder/BundleWriter.h"

namespace
{
// Hashes the bytes of the whole path without the closing zero. "Bone1/Bone2" is hashed as one
// string, so a bone of the same name under another parent gets another hash.
uint32_t MeshBonePathHash(const char* path)
{
    return CRC32End(CRC32Update(CRC32Begin(), path, std::strlen(path)));
}

// A bar of two bones one unit apart, its halves each on one bone, the middle pair of vertices
// shared half and half.
const char* const kBarLines = "  skinnedmesh Bar\n"
                              "  meshbone Bone1 0 0 0\n"
                              "  meshbone Bone1/Bone2 1 0 0 0 0 0.70710677 0.70710677\n"
                              "  meshvertex 0 -0.25 0 0 2\n"
                              "  meshvertex 0 0.25 0 0 1\n"
                              "  meshvertex 1 0.25 0 0 1 1 3\n"
                              "  meshvertex 1 -0.25 0 1 1 0 1\n"
                              "  meshvertex 2 0.25 0 1 1\n"
                              "  meshvertex 2 -0.25 0 1 1\n"
                              "  meshtriangle 0 1 2\n"
                              "  meshtriangle 0 2 3\n"
                              "  meshtriangle 3 2 4\n"
                              "  meshtriangle 3 4 5\n";

// Covers the parser alone: the lines become bones, vertices and a flat list of indices, and
// nothing is written to disk.
TEST(BundleSkinnedMeshDescription, MeshLinesGiveBonesVerticesWithNormalizedWeightsAndTriangles)
{
    BundleDescription description;
    EngineString error;
    // The bar's lines carry no file heading, so that each test can put them under a file name of
    // its own.
    ASSERT_TRUE(ParseBundleDescription(std::string("file a\n") + kBarLines, description, error)) << error.c_str();
    ASSERT_EQ(description.files[0].skinnedMeshes.size(), 1u);
    const BundleSkinnedMesh& mesh = description.files[0].skinnedMeshes[0];
    EXPECT_EQ(mesh.name, "Bar");
    ASSERT_EQ(mesh.bones.size(), 2u);
    EXPECT_EQ(mesh.bones[1].path, "Bone1/Bone2");
    EXPECT_EQ(mesh.bones[1].position, Vector3f(1.0f, 0.0f, 0.0f));
    // The last four numbers of the line are x, y, z and w. A z and w of 0.7071 each make a quarter
    // turn about the z axis.
    EXPECT_FLOAT_EQ(mesh.bones[1].rotation.z, 0.70710677f);
    // The rotation may be left out, as for Bone1, and is then no turn at all.
    EXPECT_EQ(mesh.bones[0].rotation, Quaternionf::identity());
    ASSERT_EQ(mesh.vertices.size(), 6u);
    // One bone of weight 2 weighs 1; the heavier of two comes first, the weights summing to 1.
    EXPECT_EQ(mesh.vertices[0].bones[0], 0);
    EXPECT_FLOAT_EQ(mesh.vertices[0].weights[0], 1.0f);
    EXPECT_FLOAT_EQ(mesh.vertices[0].weights[1], 0.0f);
    // The line reads "0 1 1 3": bone 0 with weight 1 and bone 1 with weight 3. The sum is 4,
    // giving 0.25 and 0.75, and the heavier bone 1 moves to the front.
    EXPECT_EQ(mesh.vertices[2].bones[0], 1);
    EXPECT_FLOAT_EQ(mesh.vertices[2].weights[0], 0.75f);
    EXPECT_EQ(mesh.vertices[2].bones[1], 0);
    EXPECT_FLOAT_EQ(mesh.vertices[2].weights[1], 0.25f);
    // The line reads "1 1 0 1", so both weights become 0.5 and bone 1 stays first because it was
    // written first.
    EXPECT_EQ(mesh.vertices[3].bones[0], 1) << "equal weights keep the line's order";
    EXPECT_FLOAT_EQ(mesh.vertices[3].weights[0], 0.5f);
    EXPECT_EQ(mesh.vertices[3].position, Vector3f(1.0f, -0.25f, 0.0f));
    // Copied into a standard vector to be compared in one step. The four triangle lines give
    // twelve indices, three for each line in the order written.
    EXPECT_EQ(std::vector<uint32_t>(mesh.triangles.begin(), mesh.triangles.end()),
              (std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 3, 2, 4, 3, 4, 5}));
}

TEST(BundleSkinnedMeshDescription, MalformedMeshLinesAreRefusedWithTheirLine)
{
    // The vertex cases probe the count of numbers from several sides: no pair, a pair cut in half,
    // five pairs and a word that is no number. Then come a broken bone index, a negative weight,
    // and weights that are all 0 and so could not be divided by their sum. A rotation of zero
    // length is refused as well, since it describes no direction.
    const struct
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"file a\n  meshvertex 0 0 0 0 1\n", "line 2: a 'meshvertex' line must follow a 'skinnedmesh' line"},
        {"file a\n  skinnedmesh M\n  meshbone Hips 0 0\n",
         "line 3: 'meshbone' needs a path and a position (x y z), and optionally a rotation (x y z w)"},
        {"file a\n  skinnedmesh M\n  meshbone Hips 0 0 0 0 0 0 0\n", "line 3: the rotation of a 'meshbone' line must not be zero"},
        {"file a\n  skinnedmesh M\n  meshvertex 0 0 0\n",
         "line 3: 'meshvertex' needs a position (x y z) and one to four pairs of a bone index and a weight"},
        {"file a\n  skinnedmesh M\n  meshvertex 0 0 0 0 1 1\n",
         "line 3: 'meshvertex' needs a position (x y z) and one to four pairs of a bone index and a weight"},
        {"file a\n  skinnedmesh M\n  meshvertex 0 0 0 0 1 1 1 2 1 3 1 4 1\n",
         "line 3: 'meshvertex' needs a position (x y z) and one to four pairs of a bone index and a weight"},
        {"file a\n  skinnedmesh M\n  meshvertex 0 0 x 0 1\n",
         "line 3: 'meshvertex' needs a position (x y z) and one to four pairs of a bone index and a weight"},
        {"file a\n  skinnedmesh M\n  meshvertex 0 0 0 0.5 1\n",
         "line 3: a bone of a 'meshvertex' line must be a whole number from 0, its weight at least 0"},
        {"file a\n  skinnedmesh M\n  meshvertex 0 0 0 0 -1\n",
         "line 3: a bone of a 'meshvertex' line must be a whole number from 0, its weight at least 0"},
        {"file a\n  skinnedmesh M\n  meshvertex 0 0 0 0 0 1 0\n", "line 3: the weights of a 'meshvertex' line must not all be 0"},
        {"file a\n  skinnedmesh M\n  meshtriangle 0 1\n", "line 3: 'meshtriangle' needs three vertex indices"},
        {"file a\n  skinnedmesh M\n  meshtriangle 0 1 -2\n", "line 3: 'meshtriangle' needs three vertex indices"},
    };
    for (const auto& c : cases)
    {
        BundleDescription description;
        EngineString error;
        EXPECT_FALSE(ParseBundleDescription(c.text, description, error)) << c.text;
        // Compares the whole message, so any change to the wording or to the line count shows up
        // here.
        EXPECT_EQ(error, c.error) << c.text;
    }
}

// Adds to the round trip a way to reach components that were built for writing and are never
// loaded from the file.
class BundleSkinnedMeshTest : public BundleRoundTripTest
{
protected:
    // The builder's own component of the class on the game object of that name, which stays in
    // memory (this program reads no game objects back).
    template<class T>
    static T* BuiltComponent(const char* gameObject)
    {
        // Gathers every object of the class now in memory, including those left by other tests of
        // the program.
        dynamic_array<Object*> found(kMemTempAlloc);
        Object::FindAllDerivedObjectPointers(T::kClassID, &found, 0);
        for (Object* object : found)
        {
            // No check is needed for this cast, as the search was made by the class ID of T.
            T* const component = static_cast<T*>(object);
            // The first match wins, so a game object looked up this way needs a name no other test
            // uses, such as SkinBar70. Components without a game object are passed over.
            if (component->GetGameObject() != nullptr && std::strcmp(component->GetGameObject()->GetName(), gameObject) == 0)
                return component;
        }
        return nullptr;
    }
};

// The mesh and the scene are described as two files of one bundle; the renderer reaches the mesh
// by file and asset name, "sharedassets70.assets/Bar".
TEST_F(BundleSkinnedMeshTest, TheMeshKeepsItsWeightsBindPosesAndBoneHashesAndTheRendererItsBones)
{
    // The game objects stand in a file of their own, which this program does not read.
    ASSERT_TRUE(Write(std::string("file sharedassets70.assets\n") + kBarLines +
                      "file sharedassets74.assets\n"
                      "  gameobject SkinRig70\n"
                      "  component Animator\n"
                      "  value m_Avatar SkinRigAvatar70\n"
                      "  value m_HasTransformHierarchy 0\n"
                      "  gameobject SkinBar70\n"
                      "  parent SkinRig70\n"
                      "  component SkinnedMeshRenderer\n"
                      "  value m_Mesh sharedassets70.assets/Bar\n"
                      "  value m_Bones Bone1 Bone2\n"
                      "  value m_RootBone Bone1\n"
                      "  gameobject Bone1\n"
                      "  parent SkinRig70\n"
                      "  gameobject Bone2\n"
                      "  parent Bone1\n"
                      "  position 1 0 0\n"
                      "  avatar SkinRigAvatar70 SkinRig70\n"));
    const std::vector<Mesh*> meshes = ReadObjects<Mesh>("sharedassets70.assets");
    ASSERT_EQ(meshes.size(), 1u);
    const Mesh& mesh = *meshes[0];
    EXPECT_STREQ(mesh.GetName(), "Bar");
    EXPECT_EQ(mesh.GetVertexCount(), 6u);
    // Four triangles of three indices each.
    EXPECT_EQ(mesh.GetTotalIndexCount(), 12u);
    ASSERT_EQ(mesh.GetBoneWeights().size(), 6u);
    // Vertex 2 again, whose raw weights 1 and 3 must arrive as 0.25 and 0.75 with the heavier bone
    // first.
    const BoneInfluence& shared = mesh.GetBoneWeights()[2];
    EXPECT_EQ(shared.boneIndex[0], 1);
    EXPECT_FLOAT_EQ(shared.weight[0], 0.75f);
    EXPECT_EQ(shared.boneIndex[1], 0);
    EXPECT_FLOAT_EQ(shared.weight[1], 0.25f);
    EXPECT_FLOAT_EQ(shared.weight[2], 0.0f);
    // The bind pose takes a point of the mesh into its bone's space: the second bone's origin
    // is the mesh's (1, 0, 0), and the mesh's (1, 1, 0) lies on the bone's turned x axis.
    ASSERT_EQ(mesh.GetBindposes().size(), 2u);
    // The origin alone proves only the position, since a turn leaves the zero vector as it is. The
    // second point proves the turn as well: (1, 1, 0) less (1, 0, 0) is (0, 1, 0), and a quarter
    // turn back about z makes it (1, 0, 0). Turned the wrong way, x would be -1.
    const Vector3f origin = mesh.GetBindposes()[1].MultiplyPoint3(Vector3f(1.0f, 0.0f, 0.0f));
    const Vector3f up = mesh.GetBindposes()[1].MultiplyPoint3(Vector3f(1.0f, 1.0f, 0.0f));
    // A tolerance is needed because 0.70710677 is a rounded value.
    EXPECT_NEAR(Magnitude(origin), 0.0f, 1e-6f);
    EXPECT_NEAR(up.x, 1.0f, 1e-6f);
    EXPECT_NEAR(up.y, 0.0f, 1e-6f);
    // The first bone lies at the origin without a turn, so its inverse changes nothing.
    EXPECT_TRUE(mesh.GetBindposes()[0].IsIdentity());
    // The hashes must stand in the order of the meshbone lines, because the bone indices of the
    // weights and the bind poses count in that order too.
    EXPECT_EQ(std::vector<uint32_t>(mesh.GetBoneNameHashes().begin(), mesh.GetBoneNameHashes().end()),
              (std::vector<uint32_t>{MeshBonePathHash("Bone1"), MeshBonePathHash("Bone1/Bone2")}));
    // None of the mesh's lines names a root; the hash expected is that of its first bone.
    EXPECT_EQ(mesh.GetRootBoneNameHash(), MeshBonePathHash("Bone1"));
    // An extent is half the size: the vertices run from x = 0 to x = 2.
    EXPECT_FLOAT_EQ(mesh.GetBounds().GetExtent().x, 1.0f);

    const SkinnedMeshRenderer* const renderer = BuiltComponent<SkinnedMeshRenderer>("SkinBar70");
    ASSERT_NE(renderer, nullptr);
    EXPECT_STREQ(renderer->GetMesh()->GetName(), "Bar");
    ASSERT_EQ(renderer->GetBones().size(), 2u);
    // The renderer's bones follow the order of the m_Bones line, which has to agree with the
    // mesh's own bones: index 1 is Bone2 in both.
    EXPECT_STREQ(renderer->GetBones()[1]->GetGameObject()->GetName(), "Bone2");
    EXPECT_STREQ(renderer->GetRootBone()->GetGameObject()->GetName(), "Bone1");
    // The optimized Animator finds the mesh's bones among its avatar's skeleton by the hashes.
    const Animator* const animator = BuiltComponent<Animator>("SkinRig70");
    ASSERT_NE(animator, nullptr);
    // The description sets m_HasTransformHierarchy to 0, so the bones have to be found in the
    // avatar's skeleton and not among transforms.
    EXPECT_FALSE(animator->GetHasTransformHierarchy());
    ASSERT_NE(animator->GetAvatar(), nullptr);
    const velmoro::Skeleton& skeleton = *animator->GetAvatar()->GetAsset()->m_AvatarSkeleton.Get();
    // This works only if both sides use the same paths. Below SkinRig70 the scene has Bone1 and,
    // under it, Bone2, which gives "Bone1" and "Bone1/Bone2", just as in the meshbone lines.
    // SkeletonFindNode answers -1 for a hash it does not find.
    for (const uint32_t hash : mesh.GetBoneNameHashes())
        EXPECT_NE(velmoro::SkeletonFindNode(skeleton, hash), -1) << hash;
}

// All three descriptions parse; the writer refuses them because it knows how many bones and
// vertices the finished mesh has.
TEST_F(BundleSkinnedMeshTest, AMeshNamingABoneOrVertexItLacksOrWithoutTrianglesIsRefused)
{
    // One capture serves all three attempts, as each expected message has wording the others lack.
    LogCapture log;
    // The vertex names bones 0 and 1, but with a single bone only index 0 exists.
    EXPECT_FALSE(Write("file sharedassets71.assets\n"
                       "  skinnedmesh Broken\n"
                       "  meshbone Root 0 0 0\n"
                       "  meshvertex 0 0 0 0 1 1 1\n"
                       "  meshtriangle 0 0 0\n"));
    EXPECT_TRUE(log.Contains("Data builder: sharedassets71.assets: a vertex of the skinned mesh 'Broken' names bone 1 of 1")) << log.Text();
    // The same limit for triangles: one vertex allows only index 0, so the 1 at the end is the
    // first index out of range.
    EXPECT_FALSE(Write("file sharedassets72.assets\n"
                       "  skinnedmesh Broken\n"
                       "  meshbone Root 0 0 0\n"
                       "  meshvertex 0 0 0 0 1\n"
                       "  meshtriangle 0 0 1\n"));
    EXPECT_TRUE(log.Contains("a triangle of the skinned mesh 'Broken' names vertex 1 of 1")) << log.Text();
    // Bones and vertices are present here, so the missing triangles alone are enough for a
    // refusal.
    EXPECT_FALSE(Write("file sharedassets73.assets\n"
                       "  skinnedmesh Broken\n"
                       "  meshbone Root 0 0 0\n"
                       "  meshvertex 0 0 0 0 1\n"));
    EXPECT_TRUE(log.Contains("the skinned mesh 'Broken' needs bones, vertices and triangles")) << log.Text();
}
}
