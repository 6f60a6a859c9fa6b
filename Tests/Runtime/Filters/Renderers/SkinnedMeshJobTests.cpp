/*
 * Runs the skinning job directly on small hand-made buffers, without a renderer or a device, and
 * checks the floats it writes. The blend shape fixture builds one channel with up to three frames,
 * fills a job description from it, skins a range of vertices and releases the description again.
 * The remaining tests check how trailing weights are counted and how a job is described from a
 * mesh's vertex stream, including one that carries texture coordinates.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogCapture.h"
#include "Runtime/Mesh/BlendShapeData.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Utilities/Word.h"
#include "Runtime/Filters/SkinnedMeshJob.h"
#include "Runtime/Math/BoneInfluence.h"

namespace
{
// Four packed positions at the origin; channel 0's frames move vertex 1 along x, y and z in turn.
class BlendShapeJobTest : public testing::Test
{
protected:
    // Each frame becomes one shape holding one vertex record, so frame f's record is at index f in
    // the shared vertex array. At most three weights may be given, because there are only three
    // offsets.
    void SetFrames(std::vector<float> fullWeights)
    {
        const Vector3f offsets[3] = {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1)};
        shapes.Clear();
        MeshBlendShapeChannel channel;
        channel.frameIndex = 0;
        channel.frameCount = int(fullWeights.size());
        shapes.channels.push_back(channel);
        for (size_t f = 0; f < fullWeights.size(); ++f)
        {
            MeshBlendShape shape;
            shape.firstVertex = uint32_t(f);
            shape.vertexCount = 1;
            shapes.shapes.push_back(shape);
            shapes.vertices.push_back(BlendShapeVertex{offsets[f], Vector3f(), Vector3f(), 1});
            shapes.fullWeights.push_back(fullWeights[f]);
        }
    }

    // Skins the vertices with the one channel at the weight, by the bone when bonesPerVertex is 1.
    std::vector<float> Skin(float weight, int bonesPerVertex = 0, int first = 0, int count = 4)
    {
        // The order matters: the allocation makes room for the weights and matrices that are
        // filled next, and the release comes after the range has been skinned. The output is
        // returned as a copy, so a second call does not change an earlier result.
        SkinningDescription job;
        AllocateSkinJob(job, bonesPerVertex, 1);
        GetSkinJobWeights(job)[0] = weight;
        if (bonesPerVertex != 0)
            GetSkinJobMatrices(job)[0].SetTranslate(Vector3f(10, 0, 0));
        SetSkinJobBlendShapes(job, shapes, 1);
        job.inVertices = input.data();
        job.outVertices = output.data();
        job.vertexCount = 4;
        job.bonesPerVertex = bonesPerVertex;
        job.influences = indices;
        EXPECT_EQ(1, SkinVertexRange(job, first, count));
        ReleaseSkinningDescription(job);
        return output;
    }

    BlendShapeData shapes;
    std::vector<float> input = std::vector<float>(12, 0.0f);
    // Starts at -1, a value no test expects from skinning, so a vertex that was not written can be
    // told from one written as 0. The buffer is not refilled between two calls in one test.
    std::vector<float> output = std::vector<float>(12, -1.0f);
    const int32_t indices[4] = {0, 0, 0, 0};
};

struct FrameCase
{
    std::vector<float> fullWeights;
    float weight;
    Vector3f expected;  // vertex 1
};

TEST_F(BlendShapeJobTest, ChannelWeightsPickAndBlendFrames)
{
    // Between two frames the weight is interpolated: 75 lies halfway from 50 to 100, so both
    // frames get 0.5, and 80 is (80 - 60) / (100 - 60) = 0.5 of the way to the third frame. Below
    // the first frame it is scaled from zero: 25 / 50 = 0.5. At 150 the factor would be (150 - 50)
    // / 50 = 2, and a lone frame at 250 is held at 1 too. The last weight is so small that the
    // channel is skipped, giving exactly 0 instead of 0.000001.
    const FrameCase cases[] = {
        {{50, 100}, 75, Vector3f(0.5f, 0.5f, 0)},
        {{50, 100}, 25, Vector3f(0.5f, 0, 0)},
        {{50, 100}, 150, Vector3f(0, 1, 0)},  // frame 0 at -1 is not applied, frame 1 at 2 is clamped
        {{30, 60, 100}, 80, Vector3f(0, 0.5f, 0.5f)},
        {{100}, 250, Vector3f(1, 0, 0)},
        {{50, 100}, 0.00005f, Vector3f(0, 0, 0)},
    };
    for (const FrameCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.fullWeights.size() << " frames, weight " << c.weight);
        SetFrames(c.fullWeights);
        const std::vector<float> out = Skin(c.weight);
        EXPECT_FLOAT_EQ(c.expected.x, out[3]);
        EXPECT_FLOAT_EQ(c.expected.y, out[4]);
        EXPECT_FLOAT_EQ(c.expected.z, out[5]);
        EXPECT_EQ(0.0f, out[0]);
    }
}

TEST_F(BlendShapeJobTest, BonesMoveTheBlendedVertices)
{
    SetFrames({100});
    const std::vector<float> out = Skin(100, 1);
    // The blend comes first and the bone second: 0 + 1 from the shape + 10 from the bone. Vertex 0
    // is not in the shape and gets only the 10.
    EXPECT_EQ(11.0f, out[3]);
    EXPECT_EQ(10.0f, out[0]);
    EXPECT_EQ(0.0f, input[3]);  // the mesh's vertices are not changed
}

TEST_F(BlendShapeJobTest, ARangeOnlyWritesAndBlendsItsOwnVertices)
{
    SetFrames({100});
    // Range (0, 1) writes vertex 0 alone, so vertex 1 still holds -1. In the second call 3 is a
    // count and not an end: vertices 1 to 3 are written, and vertex 3 starts at float 9.
    const std::vector<float> low = Skin(100, 1, 0, 1);
    EXPECT_EQ(10.0f, low[0]);
    EXPECT_EQ(-1.0f, low[3]);
    const std::vector<float> high = Skin(100, 1, 1, 3);
    EXPECT_EQ(11.0f, high[3]);
    EXPECT_EQ(10.0f, high[9]);
}

TEST(BlendShapeWeightsTest, TrailingWeightsAtTheEpsilonDoNotCount)
{
    const float weights[] = {0.0f, 0.5f, 0.0001f, 0.0f};
    // The count runs up to the last weight above the epsilon, so the zero at index 0 is included
    // while 0.0001, being equal to the epsilon, is not.
    EXPECT_EQ(2, CountActiveBlendShapes(weights, 4));
    EXPECT_EQ(0, CountActiveBlendShapes(weights, 1));
}
}

// A skinned stream holding more than positions, normals and tangents is named in an error with
// its channel mask in hexadecimal, and skinning goes on over the whole stride.
TEST(SkinnedStreamTest, AStreamWiderThanPositionsNormalsAndTangentsIsLoggedAndStillSkinned)
{
    const Vector3f positions[3] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)};
    const Vector2f uv[3] = {Vector2f(0, 0), Vector2f(1, 0), Vector2f(0, 1)};
    for (const bool wide : {false, true})
    {
        Mesh& mesh = *static_cast<Mesh*>(Object::Produce(ClassID(Mesh), 0, kMemBaseObject, kCreateObjectDefault));
        mesh.Reset();
        mesh.SetVertices(positions, 3);
        if (wide)
            mesh.SetUv(0, uv, 3);
        // Taken after the channels are set, so that the stride and the mask describe the finished
        // layout.
        const StreamInfo& stream = mesh.GetVertexData().GetStream(0);
        SkinningDescription job;
        LogCapture log;
        EXPECT_TRUE(DescribeSkinnedStream(mesh, job)) << wide;
        EXPECT_EQ(job.stride, static_cast<int>(stream.stride)) << wide;
        EXPECT_EQ(job.vertexCount, 3) << wide;
        const std::string message = FormatString("Skinned mesh stream should contain only positions, normals and tangents. channelMask was %lx",
                                                 static_cast<unsigned long>(stream.channelMask))
                                        .c_str();
        // The check works both ways: the wide stream has to log the message and the plain one must
        // not. Each pass of the loop has its own capture, so no message carries over.
        EXPECT_EQ(log.Contains(message), wide) << log.Text();
        if (wide)
        {
            // 12 bytes of position plus 8 bytes of texture coordinates.
            EXPECT_EQ(job.stride, 20);
        }
        DestroyAndDeleteObject(&mesh);
    }
}
