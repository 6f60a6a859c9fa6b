/*
 * Edits meshes through their public setters and checks the outcome in three places: the channels
 * and counts, the index buffer with its submesh ranges, and the log text. Most tests start from an
 * empty mesh or from a quad of four vertices and the triangles 0,1,2 and 0,2,3. Refused edits are
 * checked twice over, once for their message and once for the old data still being there. Two
 * parameterized suites run one body over several channel setters and several bad index lists. A
 * LogCapture is created just before the calls whose messages matter, after the mesh has been set
 * up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ChannelMasks.h"
#include "LogCapture.h"
#include "MeshTestSupport.h"
#include "Runtime/Mesh/TriangleListSpan.h"

namespace
{
// A run of 16-bit indices as the mesh takes it over.
template<size_t N>
dynamic_array<uint8_t> IndexRun(const uint16_t (&indices)[N])
{
    // The parameter is a reference to an array, so sizeof gives the whole array, 2 * N bytes, and
    // not the size of a pointer. The bytes can start uninitialized because the copy fills every
    // one of them.
    dynamic_array<uint8_t> run(kMemVertexData);
    run.resize_uninitialized(sizeof(indices));
    std::memcpy(run.data(), indices, sizeof(indices));
    return run;
}

// Gathers the triangles of all submeshes in submesh order, through the overload that takes no
// submesh. The result is a std::vector so that EXPECT_EQ can compare it with a literal list and
// print both on failure.
std::vector<uint32_t> Triangles(const Mesh& mesh)
{
    dynamic_array<uint32_t> triangles(kMemTempAlloc);
    mesh.GetTriangles(triangles);
    return std::vector<uint32_t>(triangles.begin(), triangles.end());
}

class MeshEditingTest : public MeshTest
{
};

// Tests both sides of the limit: 65535 positions pass without a log entry, one more is refused.
// The count is still 65535 afterwards, so the refused call has not resized the mesh.
TEST_F(MeshEditingTest, AtMost65535PositionsAreAccepted)
{
    Mesh& mesh = NewMesh();
    const std::vector<Vector3f> positions = Positions(65536);
    LogCapture capture;
    mesh.SetVertices(positions.data(), 65535);
    EXPECT_EQ(mesh.GetVertexCount(), 65535u);
    EXPECT_EQ(capture.Text(), "");

    mesh.SetVertices(positions.data(), 65536);
    EXPECT_TRUE(capture.Contains("Mesh.vertices is too large. A mesh may not have more than 65000 vertices."));
    EXPECT_EQ(mesh.GetVertexCount(), 65535u);
}

// The highest index in use is 5, so six vertices are the fewest the mesh can shrink to. Three are
// refused and exactly six are accepted.
TEST_F(MeshEditingTest, FewerPositionsThanTheTrianglesUseAreRefused)
{
    Mesh& mesh = NewMesh();
    const std::vector<Vector3f> positions = Positions(8);
    mesh.SetVertices(positions.data(), 8);
    const uint32_t triangle[3] = {0, 5, 1};
    ASSERT_TRUE(mesh.SetIndices(triangle, 3, 0, kPrimitiveTriangles));

    LogCapture capture;
    // These values differ from the old positions, so a refused call that had already begun to copy
    // would show at vertex 0.
    const Vector3f three[3] = {{9, 9, 9}, {9, 9, 9}, {9, 9, 9}};
    mesh.SetVertices(three, 3);
    EXPECT_TRUE(capture.Contains("Mesh.vertices is too small. The supplied vertex array has less vertices than are "
                                 "referenced by the triangles array."));
    EXPECT_EQ(mesh.GetVertexCount(), 8u);
    EXPECT_EQ(mesh.GetVertexBegin()[0], positions[0]);

    const std::vector<Vector3f> six = Positions(6);
    mesh.SetVertices(six.data(), 6);
    EXPECT_EQ(mesh.GetVertexCount(), 6u);
}

// The first bounds run from (0,0,0) to (2,4,6), which gives centre and extent (1,2,3). Bounds set
// by hand outlive new positions of the same count; a caller that moves vertices without changing
// their number keeps the old box.
TEST_F(MeshEditingTest, BoundsAreRecomputedOnlyWhenTheVertexCountChanges)
{
    Mesh& mesh = NewMesh();
    const std::vector<Vector3f> positions = Positions(3);
    mesh.SetVertices(positions.data(), 3);
    EXPECT_EQ(mesh.GetBounds().GetCenter(), Vector3f(1, 2, 3));
    EXPECT_EQ(mesh.GetBounds().GetExtent(), Vector3f(1, 2, 3));

    const AABB custom(Vector3f(10, 10, 10), Vector3f(1, 1, 1));
    mesh.SetBounds(custom);
    const Vector3f moved[3] = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}};
    mesh.SetVertices(moved, 3);
    EXPECT_EQ(mesh.GetBounds(), custom);

    // A fourth vertex changes the count, so the custom box is replaced. The corners are now
    // (0,0,-4) and (4,4,0), with centre (2,2,-2).
    const Vector3f four[4] = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {0, 0, -4}};
    mesh.SetVertices(four, 4);
    EXPECT_EQ(mesh.GetBounds().GetCenter(), Vector3f(2, 2, -2));
}

// One vertex channel and the call that fills it. The name is also the word after "Mesh." in the
// expected message and the suffix of the test name, so it must match the log text and hold only
// characters that GoogleTest allows in names.
struct ChannelSetter
{
    const char* name;
    uint32_t bit;
    // Takes the element count to pass on. It may be at most 5, the length of the constant arrays
    // the setters read from.
    std::function<void(Mesh&, size_t)> set;
};

// Parameters print as their names, so test names stay the same from run to run.
void PrintTo(const ChannelSetter& value, std::ostream* out)
{
    *out << value.name;
}

class MeshChannelSetters : public MeshTest, public testing::WithParamInterface<ChannelSetter>
{
};

// Walks one channel through three counts on a mesh of four vertices: 4 creates it, 5 is refused
// and leaves it in place, 0 removes it. After the removal only the positions remain, and the
// vertex count is untouched.
TEST_P(MeshChannelSetters, ACountOffTheVertexCountIsRefusedAndZeroRemovesTheChannel)
{
    Mesh& mesh = NewQuad();
    GetParam().set(mesh, 4);
    ASSERT_NE(mesh.GetAvailableChannels() & GetParam().bit, 0u);

    LogCapture capture;
    GetParam().set(mesh, 5);
    EXPECT_TRUE(capture.Contains(std::string("Mesh.") + GetParam().name +
                                 " is out of bounds. The supplied array needs to be the same size as the Mesh.vertices "
                                 "array."))
        << capture.Text();
    EXPECT_NE(mesh.GetAvailableChannels() & GetParam().bit, 0u);

    GetParam().set(mesh, 0);
    EXPECT_EQ(mesh.GetAvailableChannels(), kPosition);
    EXPECT_EQ(mesh.GetVertexCount(), 4u);
}

// Each array holds five elements, one more than the quad has vertices, so that the call with the
// wrong count still points at enough data.
const Vector3f kNormals[5] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
const Vector4f kTangents[5] = {{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}};
const Vector2f kUvs[5] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
const ColorRGBA32 kColors[5] = {{1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}};

// The two uv entries share one setter and differ in the channel number and in the bit they expect.
// The lambdas need no capture because the arrays live at namespace scope.
INSTANTIATE_TEST_SUITE_P(
    MeshEditing, MeshChannelSetters,
    testing::Values(ChannelSetter{"normals", kNormal, [](Mesh& m, size_t n) { m.SetNormals(kNormals, n); }},
                    ChannelSetter{"tangents", kTangent, [](Mesh& m, size_t n) { m.SetTangents(kTangents, n); }},
                    ChannelSetter{"uv", kUv, [](Mesh& m, size_t n) { m.SetUv(0, kUvs, n); }},
                    ChannelSetter{"uv2", kUv2, [](Mesh& m, size_t n) { m.SetUv(1, kUvs, n); }},
                    ChannelSetter{"colors", kColor, [](Mesh& m, size_t n) { m.SetColors32(kColors, n); }}),
    [](const testing::TestParamInfo<ChannelSetter>& info) { return std::string(info.param.name); });

TEST_F(MeshEditingTest, FloatColoursAreClampedAndRoundedToBytes)
{
    Mesh& mesh = NewMesh();
    const std::vector<Vector3f> positions = Positions(2);
    mesh.SetVertices(positions.data(), 2);
    const ColorRGBAf colors[2] = {{0.5f, 1.5f, -1.0f, 0.2f}, {1, 1, 1, 1}};
    mesh.SetColors(colors, 2);
    EXPECT_EQ(mesh.GetColorBegin()[0], ColorRGBA32(128, 255, 0, 51));
    ColorRGBAf back[2];
    mesh.GetColors(back);
    EXPECT_FLOAT_EQ(back[0].r, 128 / 255.0f);
    EXPECT_EQ(back[1].a, 1.0f);
}

// Both calls would succeed on an uncompressed mesh: four normals match the vertex count and six
// positions would grow it. The unchanged channels and count thus come from the compression alone.
TEST_F(MeshEditingTest, SettersDoNothingWhileTheStreamsAreCompressed)
{
    Mesh& mesh = NewQuad();
    mesh.SetStreamCompression(1);
    mesh.SetNormals(kNormals, 4);
    const std::vector<Vector3f> positions = Positions(6);
    mesh.SetVertices(positions.data(), 6);
    mesh.RecalculateNormals();
    EXPECT_EQ(mesh.GetAvailableChannels(), kPosition);
    EXPECT_EQ(mesh.GetVertexCount(), 4u);
}

// One call to SetIndices that must fail, with the message it must log. The name serves as the test
// name as well.
struct IndicesRefusal
{
    const char* name;
    std::vector<uint32_t> indices;
    uint32_t subMesh;
    GfxPrimitiveType topology;
    // A separate flag, since data() of an empty vector is not guaranteed to be null.
    bool nullIndices;
    const char* message;
};

// Parameters print as their names, so test names stay the same from run to run.
void PrintTo(const IndicesRefusal& value, std::ostream* out)
{
    *out << value.name;
}

class MeshIndicesRefusals : public MeshTest, public testing::WithParamInterface<IndicesRefusal>
{
};

// Besides the message, the quad's own two triangles must still be there, so the checks have to
// come before any write to the index buffer.
TEST_P(MeshIndicesRefusals, AreLoggedAndLeaveTheMeshUnchanged)
{
    Mesh& mesh = NewQuad();
    const IndicesRefusal& refusal = GetParam();
    LogCapture capture;
    // The null case passes a count of 3, a valid multiple, so the missing pointer is the only
    // reason left to refuse it. A null pointer with a count of 0 is accepted, as a later test
    // relies on.
    EXPECT_FALSE(mesh.SetIndices(refusal.nullIndices ? nullptr : refusal.indices.data(),
                                 uint32_t(refusal.nullIndices ? 3 : refusal.indices.size()), refusal.subMesh,
                                 refusal.topology));
    EXPECT_TRUE(capture.Contains(refusal.message)) << capture.Text();
    EXPECT_EQ(Triangles(mesh), (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
}

// Every case breaks a single rule on a quad with one submesh and four vertices. Submesh 1 and
// vertex 4 are the first values out of range. 0xFFFFFFFF guards against wrap-around: a check that
// added 1 to the highest index in 32 bits would get 0 and let it pass.
INSTANTIATE_TEST_SUITE_P(
    MeshEditing, MeshIndicesRefusals,
    testing::Values(
        IndicesRefusal{"Null", {}, 0, kPrimitiveTriangles, true, "failed setting triangles. triangles is NULL"},
        IndicesRefusal{"SubmeshOutOfBounds", {0, 1, 2}, 1, kPrimitiveTriangles, false,
                       "Failed setting triangles. Submesh index is out of bounds."},
        IndicesRefusal{"NotAMultipleOfThree", {0, 1, 2, 3}, 0, kPrimitiveTriangles, false,
                       "Failed setting triangles. The number of supplied triangle indices must be a multiple of 3."},
        IndicesRefusal{"BeyondTheVertices", {0, 1, 4}, 0, kPrimitiveTriangles, false,
                       "Failed setting triangles. Some indices are referencing out of bounds vertices."},
        IndicesRefusal{"MinusOne", {0, 1, 0xFFFFFFFFu}, 0, kPrimitiveTriangles, false,
                       "Failed setting triangles. Some indices are referencing out of bounds vertices."}),
    [](const testing::TestParamInfo<IndicesRefusal>& info) { return std::string(info.param.name); });

// The quad 0,1,2,3 is split along the edge from 0 to 2 into 0,1,2 and 0,2,3, and counts as two
// primitives. The kIndices16Bit flag tells SetIndices how wide the source elements are; calls
// without it pass 32-bit indices.
TEST_F(MeshEditingTest, FourIndicesAreOneQuad)
{
    Mesh& mesh = NewQuad();
    const uint16_t quad[4] = {0, 1, 2, 3};
    ASSERT_TRUE(mesh.SetIndices(quad, 4, 0, kPrimitiveQuads, kIndices16Bit));
    EXPECT_EQ(Triangles(mesh), (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(mesh.GetPrimitiveCount(), 2u);
    EXPECT_EQ(mesh.GetSubMesh(0).vertexCount, 4u);
}

// Submeshes lie one after another in a single buffer of 16-bit indices, so a submesh starts at
// twice the number of indices before it. With 6, 9 and then 3 indices in submesh 0, submesh 1
// starts at byte 12, 18 and 6.
TEST_F(MeshEditingTest, GrowingOneSubmeshMovesTheFollowingOnes)
{
    Mesh& mesh = NewQuad();
    mesh.SetSubMeshCount(2);
    const uint32_t second[3] = {3, 2, 1};
    ASSERT_TRUE(mesh.SetIndices(second, 3, 1, kPrimitiveTriangles));
    EXPECT_EQ(mesh.GetSubMesh(1).firstByte, 12u);

    const uint32_t first[9] = {0, 1, 2, 0, 2, 3, 1, 2, 3};
    ASSERT_TRUE(mesh.SetIndices(first, 9, 0, kPrimitiveTriangles));
    EXPECT_EQ(mesh.GetSubMesh(1).firstByte, 18u);
    dynamic_array<uint32_t> indices(kMemTempAlloc);
    // The indices must have moved along with the offset; if only firstByte changed, this would
    // read part of submesh 0.
    mesh.GetIndices(indices, 1);
    EXPECT_EQ(std::vector<uint32_t>(indices.begin(), indices.end()), (std::vector<uint32_t>{3, 2, 1}));
    // The range is that of the list 3,2,1: lowest vertex 1, three vertices up to 3. Moving the
    // bytes must not alter it.
    EXPECT_EQ(mesh.GetSubMesh(1).firstVertex, 1u);
    EXPECT_EQ(mesh.GetSubMesh(1).vertexCount, 3u);

    const uint32_t smaller[3] = {0, 1, 3};
    ASSERT_TRUE(mesh.SetIndices(smaller, 3, 0, kPrimitiveTriangles));
    EXPECT_EQ(mesh.GetSubMesh(1).firstByte, 6u);
    EXPECT_EQ(mesh.GetTotalIndexCount(), 6u);
    EXPECT_EQ(Triangles(mesh), (std::vector<uint32_t>{0, 1, 3, 3, 2, 1}));
}

// Feeds the same edit to two equal meshes, one submesh at a time and in one call, and expects the
// same buffer, ranges and boxes. The combined call must not stop at a refused list: submesh 3,
// which follows it, is still emptied.
TEST_F(MeshEditingTest, SettingAllTriangleListsAtOnceMatchesSettingEachAndKeepsRefusedOnes)
{
    Mesh& each = NewQuad();
    Mesh& once = NewQuad();
    for (Mesh* mesh : {&each, &once})
    {
        mesh->SetSubMeshCount(4);
        const uint32_t old[3] = {3, 2, 1};
        ASSERT_TRUE(mesh->SetIndices(old, 3, 2, kPrimitiveTriangles));
        ASSERT_TRUE(mesh->SetIndices(old, 3, 3, kPrimitiveTriangles));
    }
    // Submesh 0 grows, 1 is kept, 2 is refused (an index beyond the vertices), 3 becomes empty.
    const uint16_t lists[] = {0, 1, 2, 0, 2, 3, 1, 2, 9};
    // The run holds the lists back to back, and a kept submesh takes nothing from it: 6 + 0 + 3 +
    // 0 makes the nine indices above. The marker must not be counted as a length when stepping
    // through the run.
    const uint32_t counts[] = {6, Mesh::kKeepSubMeshIndices, 3, 0};
    const uint16_t first[] = {0, 1, 2, 0, 2, 3};
    ASSERT_TRUE(each.SetIndices(first, 6, 0, kPrimitiveTriangles, kIndices16Bit));
    // Zero indices with a null pointer empty the submesh and count as success.
    ASSERT_TRUE(each.SetIndices(nullptr, 0, 3, kPrimitiveTriangles, kIndices16Bit));
    LogCapture capture;
    once.SetTriangleLists16(IndexRun(lists), counts, 4);
    EXPECT_EQ(capture.Count("Failed setting triangles. Some indices are referencing out of bounds vertices."), 1);

    EXPECT_EQ(Triangles(once), Triangles(each));
    // Six new indices, then the three that submesh 2 kept. They are the last ones, since submeshes
    // 1 and 3 are empty.
    EXPECT_EQ(Triangles(once), (std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 3, 2, 1}));
    // An ASSERT, because the loop below indexes both meshes by the count of one.
    ASSERT_EQ(once.GetSubMeshCount(), each.GetSubMeshCount());
    for (uint32_t subMesh = 0; subMesh < once.GetSubMeshCount(); ++subMesh)
    {
        EXPECT_EQ(once.GetSubMesh(subMesh).firstByte, each.GetSubMesh(subMesh).firstByte) << subMesh;
        EXPECT_EQ(once.GetSubMesh(subMesh).indexCount, each.GetSubMesh(subMesh).indexCount) << subMesh;
        EXPECT_EQ(once.GetSubMesh(subMesh).firstVertex, each.GetSubMesh(subMesh).firstVertex) << subMesh;
        EXPECT_EQ(once.GetSubMesh(subMesh).vertexCount, each.GetSubMesh(subMesh).vertexCount) << subMesh;
        EXPECT_EQ(once.GetSubMesh(subMesh).localAABB, each.GetSubMesh(subMesh).localAABB) << subMesh;
    }
    EXPECT_EQ(once.GetTotalIndexCount(), 9u);
}

// The run starts with the list for submesh 1, yet in the buffer that list has to go behind the
// three kept indices. Its offset is therefore 3 * 2 = 6 bytes and the next one is 12; the run
// can't be used as the buffer unchanged.
TEST_F(MeshEditingTest, ListsTakenAfterAKeptOneFollowItsIndices)
{
    Mesh& mesh = NewQuad();
    mesh.SetSubMeshCount(3);
    const uint32_t old[3] = {3, 2, 1};
    ASSERT_TRUE(mesh.SetIndices(old, 3, 0, kPrimitiveTriangles));
    const uint16_t lists[] = {0, 1, 2, 2, 3, 0};
    const uint32_t counts[] = {Mesh::kKeepSubMeshIndices, 3, 3};
    mesh.SetTriangleLists16(IndexRun(lists), counts, 3);
    EXPECT_EQ(Triangles(mesh), (std::vector<uint32_t>{3, 2, 1, 0, 1, 2, 2, 3, 0}));
    EXPECT_EQ(mesh.GetSubMesh(1).firstByte, 6u);
    EXPECT_EQ(mesh.GetSubMesh(2).firstByte, 12u);
    // vertexCount is the width of the range, not the number of different vertices: 2,3,0 uses
    // three vertices but spans 0 to 3, which is 4.
    EXPECT_EQ(mesh.GetSubMesh(2).firstVertex, 0u);
    EXPECT_EQ(mesh.GetSubMesh(2).vertexCount, 4u);
}

// A span is known only if every vertex between the lowest and the highest index is drawn;
// otherwise both fields are 0. Order and repetition don't matter: 4,3,2,2,3,4 gives first vertex 2
// and count 3, while 0,1,3 misses vertex 2 and gives nothing.
TEST(TriangleListSpanTest, AListThatDrawsEveryVertexOfItsRangeSpansIt)
{
    struct Case
    {
        const char* name;
        std::vector<uint16_t> indices;
        uint32_t firstVertex;
        uint32_t vertexCount;
    };
    // An empty list has no span. 0,100,50 would need 101 vertices drawn by three indices, so it
    // can't be dense. The last case ends at 65535, where first vertex plus count is 65536 and no
    // longer fits in 16 bits.
    const Case cases[] = {
        {"empty", {}, 0, 0},
        {"one triangle", {0, 1, 2}, 0, 3},
        {"a range off zero, each vertex twice", {4, 3, 2, 2, 3, 4}, 2, 3},
        {"one vertex three times", {5, 5, 5}, 5, 1},
        {"skips a vertex", {0, 1, 3}, 0, 0},
        {"fewer indices than the range", {0, 100, 50}, 0, 0},
        {"the highest index there is", {65533, 65534, 65535}, 65533, 3},
    };
    for (const Case& test : cases)
    {
        const TriangleListSpan span = FindDenseSpan(test.indices.data(), test.indices.size());
        EXPECT_EQ(span.firstVertex, test.firstVertex) << test.name;
        EXPECT_EQ(span.vertexCount, test.vertexCount) << test.name;
        EXPECT_EQ(span.IsKnown(), test.vertexCount != 0) << test.name;
    }
    // Wider than 64 vertices, in reverse: every one drawn, then one of them past the first 64 not.
    std::vector<uint16_t> wide(70);
    // Fills in 79 down to 10, each value once, so 70 indices cover exactly 70 vertices.
    for (size_t i = 0; i < wide.size(); ++i)
        wide[i] = static_cast<uint16_t>(wide.size() - 1 - i + 10);
    const TriangleListSpan span = FindDenseSpan(wide.data(), wide.size());
    EXPECT_EQ(span.firstVertex, 10u);
    EXPECT_EQ(span.vertexCount, 70u);
    // This element held 76, which is 66 places above the lowest vertex. Now 76 is missing while 10
    // and 79 still mark the ends, so only a check that looks beyond the first 64 vertices notices
    // the gap.
    wide[3] = 10;
    EXPECT_FALSE(FindDenseSpan(wide.data(), wide.size()).IsKnown());
}

// Gives one mesh precomputed spans and lets the other scan its indices; ranges and boxes must
// agree. A span is thus a shortcut for the scan and must describe exactly the list it is passed
// with.
TEST_F(MeshEditingTest, ASpannedListTakesItsRangeAndBoundsFromItsVertices)
{
    // Vertex 3 lies far from the others, so that a box through the wrong vertices shows.
    std::vector<Vector3f> positions = Positions(6);
    positions[3] = Vector3f(-50.0f, 80.0f, 7.0f);
    Mesh& scanned = NewMesh();
    Mesh& spanned = NewMesh();
    const uint16_t lists[] = {1, 2, 3, 3, 2, 1, 4, 5, 4};
    const uint32_t counts[] = {6, 3};
    for (Mesh* mesh : {&scanned, &spanned})
    {
        mesh->SetVertices(positions.data(), positions.size());
        mesh->SetSubMeshCount(2);
    }
    // Every list is taken: the run becomes the index buffer as it is.
    scanned.SetTriangleLists16(IndexRun(lists), counts, 2);
    EXPECT_EQ(Triangles(scanned), (std::vector<uint32_t>{1, 2, 3, 3, 2, 1, 4, 5, 4}));
    EXPECT_EQ(scanned.GetSubMesh(1).firstByte, 12u);
    // The second list starts after the six indices of the first. The spans come out as vertices 1
    // to 3 and 4 to 5, three and two vertices wide.
    const TriangleListSpan spans[] = {FindDenseSpan(lists, 6), FindDenseSpan(lists + 6, 3)};
    ASSERT_TRUE(spans[0].IsKnown() && spans[1].IsKnown());
    spanned.SetTriangleLists16(IndexRun(lists), counts, 2, spans);
    EXPECT_EQ(Triangles(spanned), Triangles(scanned));
    for (uint32_t subMesh = 0; subMesh < 2; ++subMesh)
    {
        EXPECT_EQ(spanned.GetSubMesh(subMesh).firstVertex, scanned.GetSubMesh(subMesh).firstVertex) << subMesh;
        EXPECT_EQ(spanned.GetSubMesh(subMesh).vertexCount, scanned.GetSubMesh(subMesh).vertexCount) << subMesh;
        EXPECT_EQ(spanned.GetSubMesh(subMesh).localAABB, scanned.GetSubMesh(subMesh).localAABB) << subMesh;
    }
    // Vertices 1, 2 and 3 have the heights 2, 4 and 80, so the centre is at 41. Taking vertex 0
    // into the box would lower it to 40.
    EXPECT_EQ(spanned.GetSubMesh(0).localAABB.GetCenter().y, (2.0f + 80.0f) / 2.0f);

    // The checks stand: a span past the vertices and a length that is no multiple of 3 are refused
    // with their messages, and the submeshes keep their lists.
    const TriangleListSpan past[] = {TriangleListSpan{4, 3}, TriangleListSpan{0, 2}};
    const uint32_t badCounts[] = {3, 4};
    const uint16_t bad[] = {4, 5, 6, 0, 1, 0, 1};
    LogCapture capture;
    spanned.SetTriangleLists16(IndexRun(bad), badCounts, 2, past);
    EXPECT_EQ(capture.Count("Failed setting triangles. Some indices are referencing out of bounds vertices."), 1);
    EXPECT_EQ(capture.Count("Failed setting triangles. The number of supplied triangle indices must be a multiple of 3."), 1);
    EXPECT_EQ(Triangles(spanned), Triangles(scanned));
}

// With kIndicesOnlySizeRange a null pointer is allowed and nine zero indices are written. Since
// nothing is scanned, the submesh takes the whole mesh as its range and box: four vertices, where
// a scan of zeros would have found only vertex 0.
TEST_F(MeshEditingTest, OnlySizingARangeWritesZeroIndicesAndScansNothing)
{
    Mesh& mesh = NewQuad();
    ASSERT_TRUE(mesh.SetIndices(nullptr, 9, 0, kPrimitiveTriangles, kIndicesOnlySizeRange | kIndicesDontScan));
    EXPECT_EQ(mesh.GetTotalIndexCount(), 9u);
    EXPECT_EQ(mesh.GetIndexBufferData()[8], 0);
    EXPECT_EQ(mesh.GetSubMesh(0).vertexCount, 4u);
    EXPECT_EQ(mesh.GetSubMesh(0).localAABB, mesh.GetBounds());
}

// Strips swap two indices in every second triangle to keep the winding, so 0,1,2,3 gives 0,1,2 and
// 2,1,3. In 0,1,1,2 both triangles repeat a vertex and are dropped. The quad 3,2,1,0 gives 3,2,1
// and 3,1,0.
TEST_F(MeshEditingTest, StripsAndQuadsBecomeTrianglesAndLinesArePassedOver)
{
    Mesh& mesh = NewQuad();
    mesh.SetSubMeshCount(4);
    const uint32_t strip[4] = {0, 1, 2, 3};
    const uint32_t degenerate[4] = {0, 1, 1, 2};
    const uint32_t quads[4] = {3, 2, 1, 0};
    const uint32_t lines[2] = {0, 1};
    ASSERT_TRUE(mesh.SetIndices(strip, 4, 0, kPrimitiveTriangleStrip));
    ASSERT_TRUE(mesh.SetIndices(degenerate, 4, 1, kPrimitiveTriangleStrip));
    ASSERT_TRUE(mesh.SetIndices(quads, 4, 2, kPrimitiveQuads));
    ASSERT_TRUE(mesh.SetIndices(lines, 2, 3, kPrimitiveLines));

    dynamic_array<uint32_t> triangles(kMemTempAlloc);
    mesh.GetTriangles(triangles, 0);
    EXPECT_EQ(std::vector<uint32_t>(triangles.begin(), triangles.end()), (std::vector<uint32_t>{0, 1, 2, 2, 1, 3}));
    // The array still holds the six indices of submesh 0, so an empty result also shows that the
    // call replaces old contents.
    mesh.GetTriangles(triangles, 1);
    EXPECT_TRUE(triangles.empty());

    LogCapture capture;
    EXPECT_EQ(Triangles(mesh), (std::vector<uint32_t>{0, 1, 2, 2, 1, 3, 3, 2, 1, 3, 1, 0}));
    // Asking for all submeshes logs the line list once and still returns the triangles of the
    // others.
    EXPECT_EQ(capture.Count("Failed getting triangles. Submesh topology is lines or points."), 1);
    mesh.GetTriangles(triangles, 7);
    EXPECT_TRUE(capture.Contains("Failed getting triangles. Submesh index is out of bounds."));

    uint32_t triangle[3];
    // Triangles are numbered across submeshes without the degenerate ones: 0 and 1 come from the
    // strip, 2 and 3 from the quad. Number 4 doesn't exist, as lines contribute none.
    ASSERT_TRUE(mesh.GetTriangle(3, triangle));
    EXPECT_EQ(std::vector<uint32_t>(triangle, triangle + 3), (std::vector<uint32_t>{3, 1, 0}));
    EXPECT_FALSE(mesh.GetTriangle(4, triangle));
    // Unlike the triangle lists, this count includes the two degenerate triangles of the second
    // strip and the single line.
    EXPECT_EQ(mesh.GetPrimitiveCount(), 2u + 2u + 2u + 1u);
}

// Added submeshes are empty and start at the end of the buffer, byte 12 after the quad's six
// indices. Lowering the count drops the indices of the removed submeshes too, here from 9 to 6 and
// then to 0.
TEST_F(MeshEditingTest, SubmeshCountChangesCutOrExtendTheIndexBuffer)
{
    Mesh& mesh = NewQuad();
    mesh.SetSubMeshCount(3);
    EXPECT_EQ(mesh.GetSubMeshCount(), 3u);
    EXPECT_EQ(mesh.GetSubMesh(2).firstByte, 12u);
    const uint32_t triangle[3] = {1, 2, 3};
    ASSERT_TRUE(mesh.SetIndices(triangle, 3, 1, kPrimitiveTriangles));

    mesh.SetSubMeshCount(1);
    EXPECT_EQ(mesh.GetTotalIndexCount(), 6u);
    EXPECT_EQ(mesh.GetSubMeshCount(), 1u);

    mesh.SetSubMeshCount(0);
    EXPECT_EQ(mesh.GetSubMeshCount(), 0u);
    EXPECT_EQ(mesh.GetTotalIndexCount(), 0u);
    LogCapture capture;
    // With no submeshes left even index 0 is out of bounds, for writing as well as for reading.
    EXPECT_FALSE(mesh.SetIndices(triangle, 3, 0, kPrimitiveTriangles));
    EXPECT_TRUE(capture.Contains("Submesh index is out of bounds."));
    dynamic_array<uint32_t> indices(kMemTempAlloc);
    mesh.GetIndices(indices, 0);
    EXPECT_TRUE(capture.Contains("Failed getting indices. Submesh index is out of bounds."));
}

TEST_F(MeshEditingTest, NormalsWeighTheFacesByTheirArea)
{
    // A large triangle in z = 0 and a small one tilted up, sharing the edge from vertex 1 to 2.
    Mesh& mesh = NewMesh();
    const Vector3f positions[4] = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {1, 1, 1}};
    mesh.SetVertices(positions, 4);
    const uint32_t triangles[6] = {0, 1, 2, 1, 3, 2};
    ASSERT_TRUE(mesh.SetIndices(triangles, 6, 0, kPrimitiveTriangles));
    mesh.RecalculateNormals();
    ASSERT_NE(mesh.GetAvailableChannels() & kNormal, 0u);

    // The length of a cross product is twice the triangle's area, so adding the raw products
    // weighs each face by its size. Here they are (0,0,16) and (-4,-4,-8), and the sum (-4,-4,8)
    // is normalized. Normalizing each one before adding would give another direction.
    const Vector3f large = Cross(positions[1] - positions[0], positions[2] - positions[0]);
    const Vector3f small = Cross(positions[3] - positions[1], positions[2] - positions[1]);
    const Vector3f shared = Normalize(large + small);
    const Vector3f normal = mesh.GetNormalBegin()[1];
    EXPECT_NEAR(normal.x, shared.x, 1e-6f);
    EXPECT_NEAR(normal.y, shared.y, 1e-6f);
    EXPECT_NEAR(normal.z, shared.z, 1e-6f);
    // Vertex 0 belongs to the large triangle only and vertex 3 to the small one only, so neither
    // normal is blended.
    EXPECT_EQ(mesh.GetNormalBegin()[0], Vector3f(0, 0, 1));
    EXPECT_NEAR(Magnitude(mesh.GetNormalBegin()[3]), 1.0f, 1e-6f);
}

// New vertices get zeros in every channel except colour, which becomes white. This has to hold
// both when vertices are added behind existing ones and when the mesh had none left but kept its
// channels.
TEST_F(MeshEditingTest, AddedVerticesGetTheDefaultsWhateverTheirOrigin)
{
    Mesh& mesh = NewQuad();
    mesh.SetNormals(kNormals, 4);
    mesh.SetColors32(kColors, 4);
    mesh.SetUv(0, kUvs, 4);
    mesh.SetUv(1, kUvs, 4);
    mesh.SetTangents(kTangents, 4);

    // Growing a mesh with vertices.
    const std::vector<Vector3f> six = Positions(6);
    mesh.SetVertices(six.data(), 6);
    EXPECT_EQ(mesh.GetNormalBegin()[5], Vector3f(0, 0, 0));
    EXPECT_EQ(mesh.GetColorBegin()[5], ColorRGBA32(255, 255, 255, 255));
    EXPECT_EQ(mesh.GetUvBegin(0)[5], Vector2f(0, 0));
    EXPECT_EQ(mesh.GetTangentBegin()[4], Vector4f(0, 0, 0, 0));
    // The old vertices keep their data: kColors is not white, so a default written over vertex 3
    // would show.
    EXPECT_EQ(mesh.GetColorBegin()[3], kColors[3]);

    // Growing from no vertices, the channels kept by Clear.
    mesh.Clear(true);
    EXPECT_EQ(mesh.GetVertexCount(), 0u);
    EXPECT_EQ(mesh.GetAvailableChannels(), kPosition | kNormal | kColor | kUv | kUv2 | kTangent);
    mesh.SetVertices(six.data(), 3);
    for (uint32_t v = 0; v < 3; ++v)
    {
        EXPECT_EQ(mesh.GetNormalBegin()[v], Vector3f(0, 0, 0));
        EXPECT_EQ(mesh.GetColorBegin()[v], ColorRGBA32(255, 255, 255, 255));
        EXPECT_EQ(mesh.GetUvBegin(1)[v], Vector2f(0, 0));
        EXPECT_EQ(mesh.GetTangentBegin()[v], Vector4f(0, 0, 0, 0));
    }
}

// Two submeshes are set up first, so the single one left shows a reset and not just the old count.
// Passing false also drops the channels, whereas Clear(true) keeps them for the next vertices.
TEST_F(MeshEditingTest, ClearingLeavesOneEmptySubmeshAndKeepsBindPosesAndBounds)
{
    Mesh& mesh = NewQuad();
    TestMeshUser& user = NewUser(mesh);
    Matrix4x4f pose;
    pose.SetIdentity();
    mesh.SetBindposes(&pose, 1);
    mesh.SetSubMeshCount(2);
    const AABB bounds = mesh.GetBounds();

    mesh.Clear(false);
    EXPECT_EQ(mesh.GetSubMeshCount(), 1u);
    EXPECT_EQ(mesh.GetTotalIndexCount(), 0u);
    EXPECT_EQ(mesh.GetVertexCount(), 0u);
    EXPECT_EQ(mesh.GetAvailableChannels(), 0u);
    EXPECT_FALSE(mesh.HasVertexData());
    EXPECT_EQ(mesh.GetBindposes().size(), 1u);
    EXPECT_EQ(mesh.GetBounds(), bounds);
    EXPECT_EQ(user.messages.back(), "OnDidModifyMesh");
}

// Positions take the full matrix: vertex 2 goes from x = 1 to 2 * 1 + 1 = 3. Normals and tangents
// are brought back to length 1 after the scaling, the tangent's w stays 1, and the uvs are copied.
// The box is the source's own and is not fitted to the moved vertices.
TEST_F(MeshEditingTest, ATransformedCopyRenormalisesItsNormalsAndKeepsTheBounds)
{
    Mesh& source = NewQuad();
    source.SetNormals(kNormals, 4);
    source.SetUv(0, kUvs, 4);
    source.SetTangents(kTangents, 4);
    Matrix4x4f matrix;
    matrix.SetScale(Vector3f(2, 1, 0.5f));
    matrix.SetPosition(Vector3f(1, 0, 0));

    Mesh& copy = NewMesh();
    copy.CopyTransformed(source, matrix);
    ASSERT_EQ(copy.GetVertexCount(), 4u);
    EXPECT_EQ(copy.GetVertexBegin()[2], Vector3f(3, 1, 0));
    EXPECT_EQ(copy.GetNormalBegin()[0], Vector3f(0, 0, 1));
    EXPECT_EQ(copy.GetTangentBegin()[0], Vector4f(1, 0, 0, 1));
    EXPECT_EQ(copy.GetUvBegin(0)[2], Vector2f(1, 1));
    EXPECT_EQ(Triangles(copy), Triangles(source));
    EXPECT_EQ(copy.GetBounds(), source.GetBounds());
}

// The argument is a mask of wanted channels, of which only the colour bit has an effect: a missing
// normal channel is not added, even when asked for together with colour.
TEST_F(MeshEditingTest, ColourRequestsAddAWhiteChannelOnce)
{
    Mesh& mesh = NewQuad();
    mesh.EnsureColorChannel(kNormal);
    EXPECT_EQ(mesh.GetAvailableChannels(), kPosition);
    mesh.EnsureColorChannel(kColor | kNormal);
    EXPECT_EQ(mesh.GetAvailableChannels(), kPosition | kColor);
    for (uint32_t v = 0; v < 4; ++v)
        EXPECT_EQ(mesh.GetColorBegin()[v], ColorRGBA32(255, 255, 255, 255));
}
}
