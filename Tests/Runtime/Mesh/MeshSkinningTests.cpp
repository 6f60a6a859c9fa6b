#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "LogCapture.h"
#include "MeshTestSupport.h"

namespace
{
constexpr uint32_t kColor = ChannelBit(kShaderChannelColor);
constexpr uint32_t kUv = ChannelBit(kShaderChannelTexCoord0);

const float kInfinity = std::numeric_limits<float>::infinity();

BoneInfluence Influence(float w0, int b0, float w1 = 0, int b1 = 0)
{
    return BoneInfluence{{w0, w1, 0, 0}, {b0, b1, 0, 0}};
}

class MeshSkinningTest : public MeshTest
{
protected:
    Mesh& NewColouredQuad()
    {
        Mesh& mesh = NewQuad();
        const ColorRGBA32 colors[4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}};
        const Vector2f uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        mesh.SetColors32(colors, 4);
        mesh.SetUv(0, uv, 4);
        return mesh;
    }
};

TEST_F(MeshSkinningTest, WeightsForAnotherVertexCountAreRefused)
{
    Mesh& mesh = NewQuad();
    const BoneInfluence weights[5] = {Influence(1, 0), Influence(1, 0), Influence(1, 0), Influence(1, 0),
                                      Influence(1, 0)};
    ASSERT_TRUE(mesh.SetBoneWeights(weights, 4));
    LogCapture capture;
    EXPECT_FALSE(mesh.SetBoneWeights(weights, 5));
    EXPECT_TRUE(capture.Contains("Mesh.boneWeights is out of bounds. The supplied array needs to be the same size "
                                 "as the Mesh.vertices array."));
    EXPECT_EQ(mesh.GetBoneWeights().size(), 4u);
}

TEST_F(MeshSkinningTest, GainingWeightsMovesColourAndUvIntoASecondStreamAndLosingThemMovesThemBack)
{
    Mesh& mesh = NewColouredQuad();
    EXPECT_EQ(mesh.GetVertexData().GetStream(1).channelMask, 0u);
    const BoneInfluence weights[4] = {Influence(1, 0), Influence(1, 0), Influence(1, 0), Influence(1, 0)};
    TestMeshUser& user = NewUser(mesh);
    ASSERT_TRUE(mesh.SetBoneWeights(weights, 4));
    EXPECT_EQ(user.messages, std::vector<std::string>{"OnDidModifyMesh"});
    EXPECT_EQ(mesh.GetVertexData().GetStream(1).channelMask, kColor | kUv);
    EXPECT_EQ(mesh.GetColorBegin()[2], ColorRGBA32(9, 10, 11, 12));
    EXPECT_EQ(mesh.GetUvBegin()[2], Vector2f(1, 1));
    EXPECT_EQ(mesh.GetVertexBegin()[2], Vector3f(1, 1, 0));

    ASSERT_TRUE(mesh.SetBoneWeights(nullptr, 0));
    EXPECT_TRUE(mesh.GetBoneWeights().empty());
    EXPECT_EQ(mesh.GetVertexData().GetStream(1).channelMask, 0u);
    EXPECT_EQ(mesh.GetColorBegin()[3], ColorRGBA32(13, 14, 15, 16));
}

TEST_F(MeshSkinningTest, WeightsFollowTheVertexCount)
{
    Mesh& mesh = NewQuad();
    const BoneInfluence weights[4] = {Influence(1, 1), Influence(1, 1), Influence(1, 1), Influence(1, 1)};
    mesh.SetBoneWeights(weights, 4);
    const std::vector<Vector3f> positions = Positions(6);
    mesh.SetVertices(positions.data(), 6);
    ASSERT_EQ(mesh.GetBoneWeights().size(), 6u);
    EXPECT_EQ(mesh.GetBoneWeights()[3].boneIndex[0], 1);
    EXPECT_EQ(mesh.GetBoneWeights()[5].weight[0], 0.0f);
    EXPECT_EQ(mesh.GetBoneWeights()[5].boneIndex[0], 0);
}

TEST_F(MeshSkinningTest, ABoneNoVertexUsesKeepsAnEmptyBox)
{
    Mesh& mesh = NewQuad();
    const BoneInfluence weights[4] = {Influence(1, 0), Influence(0.5f, 0, 0.5f, 2), Influence(1, 0), Influence(1, 0)};
    mesh.SetBoneWeights(weights, 4);
    Matrix4x4f poses[3];
    for (Matrix4x4f& pose : poses)
        pose.SetIdentity();
    poses[2].SetTranslate(Vector3f(10, 0, 0));
    mesh.SetBindposes(poses, 3);

    const dynamic_array<MinMaxAABB>& bounds = mesh.GetCachedBonesBounds();
    ASSERT_EQ(bounds.size(), 3u);
    EXPECT_EQ(bounds[0].GetMin(), Vector3f(0, 0, 0));
    EXPECT_EQ(bounds[0].GetMax(), Vector3f(1, 1, 0));
    EXPECT_EQ(bounds[1].GetMin(), Vector3f(kInfinity, kInfinity, kInfinity));
    EXPECT_EQ(bounds[1].GetMax(), Vector3f(-kInfinity, -kInfinity, -kInfinity));
    EXPECT_EQ(bounds[2].GetMin(), Vector3f(11, 0, 0));
    EXPECT_EQ(bounds[2].GetMax(), Vector3f(11, 0, 0));
}

TEST_F(MeshSkinningTest, BlendShapeOffsetsWidenTheBoneBounds)
{
    Mesh& mesh = NewMesh();
    const Vector3f origin[1] = {{0, 0, 0}};
    mesh.SetVertices(origin, 1);
    BlendShapeData shapes;
    shapes.vertices.push_back(BlendShapeVertex{{0, 2, 0}, {0, 0, 0}, {0, 0, 0}, 0});
    shapes.shapes.push_back(MeshBlendShape{0, 1, false, false});
    shapes.channels.resize(1);
    shapes.channels[0].name.Assign("Rise", kMemGeometry);
    shapes.channels[0].frameCount = 1;
    shapes.fullWeights.push_back(100.0f);
    const Vector2f uv[1] = {{0.5f, 0.5f}};
    mesh.SetUv(0, uv, 1);
    mesh.SetBlendShapeData(shapes);
    // Blend shapes alone ask for the split streams.
    EXPECT_EQ(mesh.GetVertexData().GetStream(1).channelMask, kUv);
    EXPECT_EQ(mesh.GetUvBegin()[0], Vector2f(0.5f, 0.5f));
    const BoneInfluence weight = Influence(1, 0);
    mesh.SetBoneWeights(&weight, 1);
    Matrix4x4f pose;
    pose.SetIdentity();
    mesh.SetBindposes(&pose, 1);

    const dynamic_array<MinMaxAABB>& bounds = mesh.GetCachedBonesBounds();
    ASSERT_EQ(bounds.size(), 1u);
    EXPECT_EQ(bounds[0].GetMin(), Vector3f(0, 0, 0));
    EXPECT_EQ(bounds[0].GetMax(), Vector3f(0, 2, 0));

    // The mesh bounds count every shape at full weight.
    mesh.RecalculateBounds();
    EXPECT_EQ(mesh.GetBounds().GetCenter(), Vector3f(0, 1, 0));
}

TEST_F(MeshSkinningTest, ReplacingTheBindPosesKeepsTheBoundsWhileTheirCountStays)
{
    Mesh& mesh = NewQuad();
    const BoneInfluence weights[4] = {Influence(1, 0), Influence(1, 0), Influence(1, 0), Influence(1, 0)};
    mesh.SetBoneWeights(weights, 4);
    Matrix4x4f pose;
    pose.SetIdentity();
    mesh.SetBindposes(&pose, 1);
    EXPECT_EQ(mesh.GetCachedBonesBounds()[0].GetMax(), Vector3f(1, 1, 0));

    pose.SetTranslate(Vector3f(5, 0, 0));
    mesh.SetBindposes(&pose, 1);
    EXPECT_EQ(mesh.GetCachedBonesBounds()[0].GetMax(), Vector3f(1, 1, 0));

    // Moving the vertices drops the cache.
    const Vector3f moved[4] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    mesh.SetVertices(moved, 4);
    EXPECT_EQ(mesh.GetCachedBonesBounds()[0].GetMax(), Vector3f(7, 2, 0));
}

TEST_F(MeshSkinningTest, ReducedInfluencesAndTheLargestBoneIndex)
{
    Mesh& mesh = NewQuad();
    EXPECT_EQ(mesh.GetSkinInfluences(4), nullptr);
    EXPECT_EQ(mesh.GetMaxBoneIndex(), 0);
    const BoneInfluence weights[4] = {BoneInfluence{{0.5f, 0.3f, 0.2f, 0}, {1, 2, 7, 0}}, Influence(1, 3),
                                      Influence(0, 0), Influence(1, 0)};
    mesh.SetBoneWeights(weights, 4);

    const BoneInfluence2* two = static_cast<const BoneInfluence2*>(mesh.GetSkinInfluences(2));
    ASSERT_NE(two, nullptr);
    EXPECT_FLOAT_EQ(two[0].weight[0], 0.625f);
    EXPECT_FLOAT_EQ(two[0].weight[1], 0.375f);
    EXPECT_EQ(two[0].boneIndex[1], 2);
    // No weight on either bone gives the first bone everything rather than NaNs.
    EXPECT_EQ(two[2].weight[0], 1.0f);
    EXPECT_EQ(two[2].weight[1], 0.0f);
    const int32_t* one = static_cast<const int32_t*>(mesh.GetSkinInfluences(1));
    EXPECT_EQ(one[1], 3);
    EXPECT_EQ(mesh.GetSkinInfluences(4), mesh.GetBoneWeights().data());
    EXPECT_EQ(mesh.GetSkinInfluences(3), nullptr);
    EXPECT_EQ(mesh.GetMaxBoneIndex(), 7);
}
}
