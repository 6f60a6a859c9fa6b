/*
 * Checks how vertices given one at a time are gathered into batches and drawn. ImmediateBegin
 * picks the mode, each ImmediateVertex adds a vertex with the current colour and coordinates, and
 * a batch is drawn when it is full or at ImmediateEnd. A full batch is noticed only when the next
 * vertex arrives, so the tests add one more vertex to see the flush. Results are read from the
 * recorded GL calls and from the frame counters, which are kept separately.
 */
#include <gtest/gtest.h>

#include "GfxDeviceTestFixture.h"

namespace
{
// Immediate-mode geometry on the recording GL; the dynamic buffer comes from client memory
// (tile-based) or from buffer rings.
class ImmediateModeTest : public RecordedDeviceTest
{
protected:
    ImmediateModeTest()
    {
        caps().maxVertexAttribs = 16;
        caps().maxTexCoords = 2;
    }

    void Vertices(int count)
    {
        for (int i = 0; i < count; ++i)
            device->ImmediateVertex(float(i), 0.0f, 0.0f);
    }
    // Lists the glDrawArrays calls before the glDrawElements calls, so the order between the two
    // kinds is lost.
    std::vector<std::string> Draws() const
    {
        std::vector<std::string> draws = gl.CallsStartingWith("glDrawArrays");
        for (const std::string& call : gl.CallsStartingWith("glDrawElements"))
            draws.push_back(call);
        return draws;
    }
    const GfxDeviceStats::Counters& counters() const { return device->GetFrameStats().counters; }
};

TEST_F(ImmediateModeTest, TrianglesFlushOnTheFirstMultipleOfThreeFrom2044)
{
    device->ImmediateBegin(0);
    // 2044 is not a multiple of three; the next one is 2046 = 3 * 682. Reaching it draws nothing
    // yet, because the check comes before a vertex is added.
    Vertices(2046);
    EXPECT_TRUE(Draws().empty());
    Vertices(1);  // finds 2,046 vertices: they are drawn, it starts the next batch
    ASSERT_EQ(1u, Draws().size());
    EXPECT_EQ(Call("glDrawArrays", GL_TRIANGLES, 0, 2046), Draws()[0]);
    EXPECT_EQ(682, counters().triangles);
    device->ImmediateEnd();
    // The one vertex left over makes no triangle but still counts as a batch: 2046 + 1 = 2047
    // vertices in two draw calls.
    EXPECT_EQ(2, counters().drawCalls);
    EXPECT_EQ(2047, counters().vertices);
}

TEST_F(ImmediateModeTest, QuadsFlushOnMultiplesOfFour)
{
    device->ImmediateBegin(2);
    // 2044 is a multiple of four already, so vertex 2045 triggers the flush. The 511 quads become
    // 511 * 6 indices, or 1022 triangles.
    Vertices(2045);
    ASSERT_EQ(1u, Draws().size());
    EXPECT_EQ(Call("glDrawElements", GL_TRIANGLES, 511 * 6, GL_UNSIGNED_SHORT, nullptr), Draws()[0]);
    EXPECT_EQ(1022, counters().triangles);
    // The quad indices are uploaded once: 12288 bytes are 6144 short indices, enough for 1024
    // quads.
    EXPECT_EQ(1, gl.Count(Call("glBufferData", GL_ELEMENT_ARRAY_BUFFER, 12288, "ptr", GL_STATIC_DRAW)));
}

struct PartialBatchCase
{
    int mode;
    int vertices;
    std::string draw;  // empty: nothing drawn
    // Compared with the triangle counter, which also counts the lines of mode 3.
    int primitives;
};

class ImmediatePartialBatchTest : public ImmediateModeTest, public testing::WithParamInterface<PartialBatchCase>
{
};

// Only whole primitives are drawn: no index reaches past the vertices.
TEST_P(ImmediatePartialBatchTest, DrawsWholePrimitivesOnly)
{
    const PartialBatchCase& c = GetParam();
    device->ImmediateBegin(c.mode);
    Vertices(c.vertices);
    device->ImmediateEnd();
    const std::vector<std::string> draws = Draws();
    if (c.draw.empty())
        EXPECT_TRUE(draws.empty());
    else
        ASSERT_EQ(std::vector<std::string>{c.draw}, draws);
    EXPECT_EQ(c.primitives, counters().triangles);
}

// Leftover vertices are dropped: six in quad mode make one quad of six indices, seven in triangle
// mode draw six, five in line mode draw four. A strip needs at least three vertices and then gives
// two triangles fewer than it has vertices, so five give three.
INSTANTIATE_TEST_SUITE_P(
    Modes, ImmediatePartialBatchTest,
    testing::Values(PartialBatchCase{2, 6, RecordingGLES2::Call("glDrawElements", GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr), 2},
                    PartialBatchCase{2, 3, "", 0},
                    PartialBatchCase{1, 1, "", 0}, PartialBatchCase{1, 2, "", 0},
                    PartialBatchCase{1, 5, RecordingGLES2::Call("glDrawArrays", GL_TRIANGLE_STRIP, 0, 5), 3},
                    PartialBatchCase{0, 7, RecordingGLES2::Call("glDrawArrays", GL_TRIANGLES, 0, 6), 2},
                    PartialBatchCase{3, 5, RecordingGLES2::Call("glDrawArrays", GL_LINES, 0, 4), 2},
                    PartialBatchCase{4, 6, "", 0}));

TEST_F(ImmediateModeTest, StripGoesOnFromItsLastEdgeAfterAFlush)
{
    device->ImmediateBegin(1);
    // The flush at 2044 carries the last two vertices over, and the new one makes a batch of
    // three. That gives 2042 + 1 = 2043 triangles; without the carried edge the strip would have a
    // gap.
    Vertices(2045);
    device->ImmediateEnd();
    const std::vector<std::string> draws = Draws();
    ASSERT_EQ(2u, draws.size());
    EXPECT_EQ(Call("glDrawArrays", GL_TRIANGLE_STRIP, 0, 2044), draws[0]);
    EXPECT_EQ(Call("glDrawArrays", GL_TRIANGLE_STRIP, 0, 3), draws[1]);
    EXPECT_EQ(2043, counters().triangles);  // as many as one strip of 2,045 vertices
}

TEST_F(ImmediateModeTest, ModeFourDrawsAndCountsNothing)
{
    device->ImmediateBegin(4);
    // Eight vertices hold whole primitives in modes 0 to 3, so the empty result is due to the
    // mode.
    Vertices(8);
    device->ImmediateEnd();
    EXPECT_TRUE(Draws().empty());
    EXPECT_EQ(0, counters().drawCalls);
}

TEST_F(ImmediateModeTest, ColourChannelsAreClampedAndTruncated)
{
    caps().isTileBasedGPU = true;  // vertices are drawn from client memory: they can be read back
    device->ImmediateBegin(0);
    // 1.5 is clamped to 1 and stored as 255, -0.2 is clamped to 0. 0.5 * 255 = 127.5 is cut to
    // 127, where rounding would give 128.
    device->ImmediateColor(1.5f, -0.2f, 0.5f, 1.0f);
    Vertices(3);
    device->ImmediateEnd();
    EXPECT_EQ(1, gl.Count(Call("glVertexAttribPointer", 1, 4, GL_UNSIGNED_BYTE, 1, 124, "ptr")));
    // The client block still holds the batch: the colour is 24 bytes into each vertex.
    const uint8_t* const client = static_cast<const uint8_t*>(
        static_cast<DynamicGLES2VBO&>(device->GetDynamicVBO()).MapDynamicBuffer(GL_ARRAY_BUFFER, 124));
    EXPECT_EQ(255, client[24]);
    EXPECT_EQ(0, client[25]);
    EXPECT_EQ(127, client[26]);
    EXPECT_EQ(255, client[27]);
}

TEST_F(ImmediateModeTest, TexCoordUnitBeyondEightIsReported)
{
    LogCapture capture;
    // Units count from zero, so 8 is already out of range.
    device->ImmediateTexCoord(8, 0, 0, 0);
    EXPECT_TRUE(capture.Contains("Invalid unit for texcoord"));
}

TEST_F(ImmediateModeTest, RingBackedVerticesComeFromTheUploadedBuffer)
{
    device->ImmediateBegin(0);
    Vertices(3);
    device->ImmediateEnd();
    EXPECT_EQ(1, gl.Count(Call("glBufferSubData", GL_ARRAY_BUFFER, 0, 3 * 124, "ptr")));
    // With a buffer bound, the pointer argument is an offset into it, so null means its first
    // byte. Vertices in client memory pass a real address instead.
    EXPECT_EQ(1, gl.Count(Call("glVertexAttribPointer", 0, 3, GL_FLOAT, 0, 124, nullptr)));
}
}
