/*
 * Merges small hand-built meshes into one destination and checks the vertices, indices, boxes and
 * skinning data that come out, as well as the messages and untouched destination that refused
 * input leaves. Sources come from NewMesh and are wrapped by Instance; results are compared with
 * literal numbers or with values worked out again from the same matrices. Some tests run
 * CombineMeshes in one go, while the box tests call CombineMeshVertices and then
 * CombineMeshIndices, in that order, because the index pass works on vertices already placed.
 * Those tests copy the boxes the combiner left before asking the mesh to recalculate them, since
 * recalculating writes over the same fields.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "MeshDrawingFixture.h"
#include "Runtime/Mesh/MeshCombiner.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/SimdBox.h"

namespace
{
class MeshCombinerTest : public MeshDrawingTest
{
protected:
    // A null matrix leaves the transform as CombineInstance constructs it. The mesh may be null
    // too, which is how a test passes a null instance. The mesh is held by pointer, so it has to
    // outlive the instance.
    static CombineInstance Instance(Mesh* mesh, const Matrix4x4f* matrix = nullptr, int subMesh = 0)
    {
        CombineInstance instance;
        instance.mesh = mesh;
        instance.subMeshIndex = subMesh;
        if (matrix != nullptr)
            instance.transform = *matrix;
        return instance;
    }
    // GetIndices fills an array on the temporary allocator. Copying it into a std::vector lets a
    // test compare the whole list with a braced one in a single EXPECT_EQ, and lets the list
    // outlive this call.
    static std::vector<uint32_t> Indices(const Mesh& mesh, uint32_t subMesh)
    {
        dynamic_array<uint32_t> indices(kMemTempAlloc);
        mesh.GetIndices(indices, subMesh);
        return std::vector<uint32_t>(indices.begin(), indices.end());
    }
    // A scale of -1 on one axis has a negative determinant, so it turns a triangle's facing
    // around. The combiner has to reverse the index order of such an instance to keep the facing.
    static Matrix4x4f Mirror()
    {
        Matrix4x4f mirror;
        mirror.SetScale(Vector3f(-1, 1, 1));
        return mirror;
    }
};

// One source has normals but no colours and the other colours but no normals. The result carries
// both channels, so each source's gap must be filled with a default.
TEST_F(MeshCombinerTest, MissingNormalsPointUpAndMissingColoursAreWhite)
{
    MeshShape withNormals;
    withNormals.normals = true;
    MeshShape withColours;
    withColours.colors = true;
    Mesh& a = NewMesh(withNormals);
    Mesh& b = NewMesh(withColours);
    Mesh& result = NewMesh(MeshShape{}, "Result");
    const CombineInstance instances[] = {Instance(&a), Instance(&b)};
    ASSERT_TRUE(CombineMeshes(instances, 2, result, true, true));
    ASSERT_EQ(result.GetVertexCount(), 6u);
    EXPECT_STREQ(result.GetName(), "Result");
    // Vertex 0 comes from the first mesh and keeps its (0, 0, 1). Vertex 4 is the second vertex of
    // the other mesh, which has no normals, so it gets the default (0, 1, 0).
    EXPECT_EQ(result.GetNormalBegin()[0], Vector3f(0, 0, 1));
    EXPECT_EQ(result.GetNormalBegin()[4], Vector3f(0, 1, 0));
    // Here the roles swap: vertex 1 belongs to the mesh without colours and turns white, while
    // vertex 4 keeps the 10, 20, 30, 40 that the fixture gives.
    const ColorRGBA32 first = result.GetColorBegin()[1];
    const ColorRGBA32 second = result.GetColorBegin()[4];
    EXPECT_EQ((std::vector<int>{first.r, first.g, first.b, first.a}), (std::vector<int>{255, 255, 255, 255}));
    EXPECT_EQ((std::vector<int>{second.r, second.g, second.b, second.a}), (std::vector<int>{10, 20, 30, 40}));
}

TEST_F(MeshCombinerTest, TheCombinedColoursTakeTheDevicesPreferredByteOrder)
{
    MeshShape withColours;
    withColours.colors = true;
    Mesh& source = NewMesh(withColours);
    Mesh& result = NewMesh(MeshShape{}, "Result");
    const CombineInstance instances[] = {Instance(&source)};
    // The same result mesh serves both rounds, with true first, so the second round also shows
    // that the flag set by the first is cleared again.
    for (const bool swizzled : {true, false})
    {
        GetGraphicsCaps().swizzledVertexColors = swizzled;
        ASSERT_TRUE(CombineMeshes(instances, 1, result, true, true));
        EXPECT_EQ(result.GetColorsSwizzled(), swizzled);
    }
}

TEST_F(MeshCombinerTest, AMirroringMatrixReversesTheWindingWithOrWithoutApplyingIt)
{
    Mesh& source = NewMesh(MeshShape{});
    const Matrix4x4f mirror = Mirror();
    for (const bool useMatrices : {true, false})
    {
        Mesh& result = NewMesh(MeshShape{});
        const CombineInstance instances[] = {Instance(&source), Instance(&source, &mirror)};
        ASSERT_TRUE(CombineMeshes(instances, 2, result, true, useMatrices));
        // The second instance's vertices start at 3, so its 0, 1, 2 becomes 3, 4, 5 and, mirrored,
        // 5, 4, 3. The expected list is the same in both rounds: the matrix decides the winding
        // even when the positions are left as they are.
        EXPECT_EQ(Indices(result, 0), (std::vector<uint32_t>{0, 1, 2, 5, 4, 3})) << useMatrices;
        // Vertex 4 is the mirrored instance's second vertex. Its source x is 0.01, so a flipped
        // sign shows; the first vertex has x 0, where -0 and +0 compare equal.
        const float mirroredX = result.GetVertexBegin()[4].x;
        EXPECT_EQ(mirroredX, useMatrices ? -source.GetVertexBegin()[1].x : source.GetVertexBegin()[1].x);
    }
}

// An instance of the mesh placed last under the same rotation takes the turned normals and the
// texture coordinates already placed; a change of mesh or of rotation turns them anew.
TEST_F(MeshCombinerTest, LitTexturedInstancesTurnTheirNormalsByTheirOwnMatrices)
{
    // The shift goes into positions, normals and texture coordinates alike, so data wrongly
    // carried over from the other mesh would show in all three. The normals are deliberately
    // varied between vertices and are not of unit length: with shift 0 the second is (1, -0.5,
    // 0.25).
    const auto litTextured = [this](float shift) -> Mesh& {
        std::vector<Vector3f> positions;
        std::vector<Vector3f> normals;
        std::vector<Vector2f> uv;
        for (int v = 0; v < 3; ++v)
        {
            positions.push_back(Vector3f(0.1f * v + shift, -2.7f * v, 0.37f - v));
            normals.push_back(Vector3f(shift + v, v % 2 == 0 ? 1.0f : -0.5f, 0.25f * v));
            uv.push_back(Vector2f(0.3f * v + shift, -1.0f / (v + 1)));
        }
        Mesh& mesh = NewMesh(positions, {0, 1, 2});
        mesh.SetNormals(normals.data(), normals.size());
        mesh.SetUv(0, uv.data(), uv.size());
        return mesh;
    };
    Mesh& a = litTextured(0.0f);
    Mesh& b = litTextured(5.0f);
    // Quarter turns about z and about x (turning axis a towards axis b), so that the normals take
    // the matrices themselves.
    const auto quarterTurn = [](int a, int b) {
        Matrix4x4f turn;
        turn.SetIdentity();
        // Row a takes minus the b component and row b takes the a component. For axes 0 and 1, (1,
        // 0, 0) turns to (0, 1, 0) and (0, 1, 0) to (-1, 0, 0). The entries are just 0, 1 and -1,
        // so the turn itself rounds nothing.
        turn.Get(a, a) = 0.0f;
        turn.Get(a, b) = -1.0f;
        turn.Get(b, a) = 1.0f;
        turn.Get(b, b) = 0.0f;
        return turn;
    };
    const Matrix4x4f aboutZ = quarterTurn(0, 1);
    const Matrix4x4f aboutX = quarterTurn(1, 2);
    std::vector<Matrix4x4f> matrices = {aboutZ, aboutZ, aboutZ, aboutZ, aboutX, aboutX};
    // Column 3 of row 0 is the x translation, so the instances stand at 0, 1.5, 3 and so on up to
    // 7.5. Matrices with equal rotation still differ as a whole, and a comparison of full matrices
    // would find no repeats.
    for (size_t i = 0; i < matrices.size(); ++i)
        matrices[i].Get(0, 3) = 1.5f * i;
    // Read together with the matrices: instance 1 repeats both mesh and rotation, 2 changes the
    // mesh, 3 changes it back, 4 changes the rotation alone, and 5 repeats again.
    const Mesh* const meshes[] = {&a, &a, &b, &a, &a, &a};
    std::vector<CombineInstance> instances;
    for (size_t i = 0; i < matrices.size(); ++i)
        instances.push_back(Instance(const_cast<Mesh*>(meshes[i]), &matrices[i]));
    Mesh& result = NewMesh(MeshShape{}, "Result");
    ASSERT_TRUE(CombineMeshes(instances.data(), instances.size(), result, true, true));
    ASSERT_EQ(result.GetVertexCount(), 3u * instances.size());
    for (size_t i = 0; i < instances.size(); ++i)
    {
        for (uint32_t v = 0; v < 3; ++v)
        {
            // Instances are laid out one after another with three vertices each, so the last
            // vertex of instance 2 lands at 3 * 2 + 2 = 8.
            const uint32_t placed = static_cast<uint32_t>(3 * i) + v;
            const Mesh& source = *meshes[i];
            EXPECT_EQ(result.GetVertexBegin()[placed], matrices[i].MultiplyPoint3(source.GetVertexBegin()[v])) << placed;
            // Normals go through MultiplyVector3, which leaves the translation out, while
            // positions go through MultiplyPoint3, which adds it. The comparison is exact, as both
            // sides are meant to do the same arithmetic.
            EXPECT_EQ(result.GetNormalBegin()[placed], matrices[i].MultiplyVector3(source.GetNormalBegin()[v])) << placed;
            EXPECT_EQ(result.GetUvBegin(0)[placed], source.GetUvBegin(0)[v]) << placed;
        }
    }
}

// Instances of one lit and textured mesh under one rotation and scale take the first one's turned
// positions plus their own translation: every vertex holds the bits its own matrix gives it, and
// the boxes the bits RecalculateBounds finds, whatever the translation or the source hold.
TEST_F(MeshCombinerTest, TranslatedInstancesOfOneMeshPlaceTheBitsTheirMatricesGive)
{
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* name;
        // Goes to the middle one of three instances; the other two have fixed, ordinary places.
        Vector3f translation;
        // The second position, which for a zero on x turns to -0 under the negative scale.
        Vector3f odd;
        // Puts a NaN in the x of the third vertex's normal.
        bool nanNormal;
    };
    const Vector3f plain(-4.1f, 0.25f, 0.5f);
    // The cases gather the places where adding a translation is delicate: -0 + -0 stays -0 but -0
    // + +0 gives +0, infinity plus its opposite gives NaN, a NaN spreads to any sum it enters, and
    // a large sum overflows to infinity.
    const Case cases[] = {
        {"ordinary", Vector3f(7.25f, -3.0f, 0.125f), plain, false},
        {"translation -0", Vector3f(-0.0f, 2.0f, 0.0f), Vector3f(0.0f, 0.25f, 0.5f), false},
        {"translation +0 with a turned -0", Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.25f, 0.5f), false},
        {"infinite translation", Vector3f(kInfinity, 1.0f, 1.0f), plain, false},
        {"NaN translation", Vector3f(1.0f, kNaN, 1.0f), plain, false},
        {"sum past the largest float", Vector3f(std::numeric_limits<float>::max(), 0.0f, 0.0f), plain, false},
        {"NaN position", Vector3f(3.0f, 3.0f, 3.0f), Vector3f(1.0f, kNaN, 1.0f), false},
        {"infinite position, opposite translation", Vector3f(1.0f, -kInfinity, 1.0f), Vector3f(1.0f, kInfinity, 1.0f), false},
        {"NaN normal", Vector3f(3.0f, 3.0f, 3.0f), plain, true},
    };
    // Bits are compared because == cannot do the job here: it holds +0 and -0 to be equal, and a
    // NaN to differ from itself.
    const auto sameBits = [](const AABB& a, const AABB& b) { return std::memcmp(&a, &b, sizeof(AABB)) == 0; };
    const auto sameVector = [](const Vector3f& a, const Vector3f& b) { return std::memcmp(&a, &b, sizeof(Vector3f)) == 0; };
    for (const Case& test : cases)
    {
        // The 3e38 on x lies just under the largest float, about 3.4e38, so this is the position
        // whose sum can overflow when a large translation is added.
        const std::vector<Vector3f> positions = {Vector3f(0.3f, -1.7f, 2.0f), test.odd, Vector3f(3e38f, 3.5f, -0.75f),
                                                 Vector3f(0.0f, 0.0f, 9.0f)};
        std::vector<Vector3f> normals(positions.size(), Vector3f(0.0f, 1.0f, 0.0f));
        if (test.nanNormal)
            normals[2].x = kNaN;
        const std::vector<Vector2f> uv(positions.size(), Vector2f(0.5f, 0.25f));
        // The two triangles between them use all four vertices. The box check further down depends
        // on that, since it reads an instance's whole vertex range instead of following the
        // indices.
        Mesh& source = NewMesh(positions, {0, 1, 2, 1, 2, 3});
        source.SetNormals(normals.data(), normals.size());
        source.SetUv(0, uv.data(), uv.size());
        // A half turn about y with a negative scale on x: x keeps its axis with its sign flipped.
        const Quaternionf halfTurn = AxisAngleToQuaternion(Vector3f(0.0f, 1.0f, 0.0f), 3.14159265f);
        std::vector<Matrix4x4f> matrices(3);
        // The case's translation sits in the middle, so the odd placement comes after an ordinary
        // one has been turned and is followed by another ordinary one, which must not be affected
        // by it.
        const Vector3f firstPlaces[] = {Vector3f(1.0f, 2.0f, 3.0f), test.translation, Vector3f(-5.0f, 0.5f, 2.0f)};
        // Rotation and scale are the same for all three matrices and the translation alone
        // differs, which is the condition for sharing the turned positions.
        for (size_t i = 0; i < matrices.size(); ++i)
            matrices[i].SetTranslationRotationScale(firstPlaces[i], halfTurn, Vector3f(-1.0f, 1.0f, 1.0f));
        std::vector<CombineInstance> instances;
        for (const Matrix4x4f& matrix : matrices)
            instances.push_back(Instance(&source, &matrix));
        Mesh& result = NewMesh(MeshShape{}, "Result");
        ASSERT_TRUE(CombineMeshVertices(instances.data(), instances.size(), "Result", result, true)) << test.name;
        // The first false keeps one submesh per instance. The second is true just where a test
        // fills in vertexOffset itself; here the offsets follow from the vertex counts.
        CombineMeshIndices(instances.data(), instances.size(), result, false, false);
        for (size_t i = 0; i < instances.size(); ++i)
        {
            for (uint32_t v = 0; v < positions.size(); ++v)
            {
                const uint32_t placed = static_cast<uint32_t>(positions.size() * i) + v;
                EXPECT_TRUE(sameVector(result.GetVertexBegin()[placed], matrices[i].MultiplyPoint3(positions[v])))
                    << test.name << " " << placed;
                EXPECT_TRUE(sameVector(result.GetNormalBegin()[placed], matrices[i].MultiplyVector3(normals[v])))
                    << test.name << " " << placed;
                EXPECT_EQ(result.GetUvBegin(0)[placed], uv[v]) << test.name << " " << placed;
            }
        }
        // Each submesh draws its instance's vertices, so its box is theirs read in order.
        ASSERT_EQ(result.GetSubMeshCount(), instances.size()) << test.name;
        // The stride is the distance in bytes from one position to the next, needed because the
        // box below is built from the raw vertex memory.
        const size_t stride = static_cast<size_t>(result.GetVertexBegin().GetStride());
        for (uint32_t subMesh = 0; subMesh < instances.size(); ++subMesh)
        {
            // With four vertices to an instance, submesh 2 starts 8 strides into the buffer.
            const uint8_t* const first = result.GetVertexBegin().GetPointer() + subMesh * positions.size() * stride;
            const AABB read = BoxOfPositions(first, stride, static_cast<uint32_t>(positions.size())).Bounds();
            EXPECT_TRUE(sameBits(result.GetSubMesh(subMesh).localAABB, read)) << test.name << " " << subMesh;
        }
        // Taken as a copy, because RecalculateBounds replaces the mesh's own box; a reference
        // would end up being compared with itself.
        const AABB combined = result.GetBounds();
        result.RecalculateBounds();
        EXPECT_TRUE(sameBits(combined, result.GetBounds())) << test.name;
    }
}

// Of equal zero corners the box keeps the last one placed, as growing it by every position does:
// on x the first instance's positions are all +0 and the second's all -0, so the box is -0 to -0.
TEST_F(MeshCombinerTest, TranslatedInstancesKeepTheLastZeroCornerPlaced)
{
    // The negative y and z matter as much as the zero x. The zeros in the matrix's x row times a
    // negative number give -0, where a positive number would give +0 and pull the whole sum to +0.
    const std::vector<Vector3f> positions = {Vector3f(0.0f, -0.25f, -0.5f), Vector3f(0.0f, -2.0f, -3.0f),
                                             Vector3f(0.0f, -1.0f, -1.0f)};
    Mesh& source = NewMesh(positions, {0, 1, 2});
    const std::vector<Vector3f> normals(positions.size(), Vector3f(0.0f, 1.0f, 0.0f));
    const std::vector<Vector2f> uv(positions.size(), Vector2f(0.5f, 0.25f));
    source.SetNormals(normals.data(), normals.size());
    source.SetUv(0, uv.data(), uv.size());
    // x mirrored: every position turns to -0 + -0 + -0 on x, then takes each translation.
    Matrix4x4f first;
    first.SetScale(Vector3f(-1.0f, 1.0f, 1.0f));
    // Adding +0 to the turned -0 gives +0, so this instance's x values are all +0.
    first.SetPosition(Vector3f(0.0f, 0.0f, 0.0f));
    Matrix4x4f second = first;
    // Adding -0 to the turned -0 keeps -0. The two instances therefore differ on x in the sign of
    // zero alone.
    second.SetPosition(Vector3f(-0.0f, 0.0f, 0.0f));
    const CombineInstance instances[] = {Instance(&source, &first), Instance(&source, &second)};
    Mesh& result = NewMesh(MeshShape{}, "Result");
    ASSERT_TRUE(CombineMeshVertices(instances, 2, "Result", result, true));
    const AABB combined = result.GetBounds();
    // The sign is read directly, since comparing the centre with 0 would accept either zero.
    EXPECT_TRUE(std::signbit(combined.GetCenter().x));
    result.RecalculateBounds();
    EXPECT_EQ(std::memcmp(&combined, &result.GetBounds(), sizeof(AABB)), 0);
}

// The index pass takes each submesh's box from the vertex pass only while the positions stand as
// it placed them: positions set or resized in between are boxed anew.
TEST_F(MeshCombinerTest, SubmeshBoxesFollowPositionsChangedBetweenThePasses)
{
    struct Case
    {
        const char* name;
        bool move;
        bool resize;
    };
    // The move and resize flags are never both set, so a failure points to one kind of change.
    const Case cases[] = {{"unchanged", false, false}, {"positions set", true, false}, {"vertices resized", false, true}};
    for (const Case& test : cases)
    {
        const std::vector<Vector3f> positions = {Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f),
                                                 Vector3f(0.0f, 1.0f, 0.0f)};
        Mesh& source = NewMesh(positions, {0, 1, 2});
        Matrix4x4f moved;
        moved.SetTranslate(Vector3f(10.0f, 0.0f, 0.0f));
        // The first instance fills vertices 0 to 2 at the source's place, the second vertices 3 to
        // 5 shifted by 10 on x.
        const CombineInstance instances[] = {Instance(&source), Instance(&source, &moved)};
        Mesh& result = NewMesh(MeshShape{}, "Result");
        ASSERT_TRUE(CombineMeshVertices(instances, 2, "Result", result, true)) << test.name;
        if (test.move)
        {
            // These positions give boxes unlike any from the vertex pass: the first three shrink
            // to a point at (-3, -3, -3), and vertex 5 stretches the second box to -2 on x and -1
            // on y. A box carried over would be seen at once.
            std::vector<Vector3f> elsewhere(6, Vector3f(-3.0f, -3.0f, -3.0f));
            elsewhere[5] = Vector3f(-2.0f, -1.0f, -3.0f);
            result.SetVertices(elsewhere.data(), elsewhere.size());
        }
        // Four vertices leave the first instance's three whole and cut the second's to a single
        // one, which is why the index pass below gets one instance. The available channels are
        // passed back so that just the count changes.
        if (test.resize)
            result.ResizeVertices(4, result.GetAvailableChannels());
        if (test.resize)
        {
            // Only the first instance's vertices are left to draw.
            CombineMeshIndices(instances, 1, result, false, false);
        }
        else
        {
            CombineMeshIndices(instances, 2, result, false, false);
        }
        // The boxes are collected by value for all submeshes before the loop below recalculates
        // them in place.
        const std::vector<AABB> found = [&result] {
            std::vector<AABB> boxes;
            for (uint32_t subMesh = 0; subMesh < result.GetSubMeshCount(); ++subMesh)
                boxes.push_back(result.GetSubMesh(subMesh).localAABB);
            return boxes;
        }();
        for (uint32_t subMesh = 0; subMesh < found.size(); ++subMesh)
        {
            result.RecalculateSubMeshBounds(subMesh);
            EXPECT_EQ(found[subMesh], result.GetSubMesh(subMesh).localAABB) << test.name << " " << subMesh;
        }
    }
}

// The null instance sits between two valid ones, so the test sees both that its submesh slot is
// kept and that it adds nothing to the vertex offset of the instance after it.
TEST_F(MeshCombinerTest, UnmergedInstancesKeepOneSubmeshEachAndANullOneStaysEmpty)
{
    Mesh& a = NewMesh(MeshShape{});
    MeshShape four;
    four.vertexCount = 4;
    four.subMeshes = {{0, 1, 2, 0, 2, 3}};
    Mesh& b = NewMesh(four);
    Mesh& result = NewMesh(MeshShape{});
    const CombineInstance instances[] = {Instance(&a), Instance(nullptr), Instance(&b)};
    const LogCapture log;
    ASSERT_TRUE(CombineMeshes(instances, 3, result, false, true));
    EXPECT_TRUE(log.Contains("Combine mesh instance 1 is null."));
    // Submesh numbers match instance numbers, so the null instance still takes slot 1. This is
    // asserted because the reads below index up to 2.
    ASSERT_EQ(result.GetSubMeshCount(), 3u);
    EXPECT_EQ(Indices(result, 0), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_TRUE(Indices(result, 1).empty());
    // Three vertices from the first mesh and none from the null one put the last mesh at offset 3:
    // 0, 1, 2, 0, 2, 3 becomes 3, 4, 5, 3, 5, 6, and the total is 3 + 4 = 7.
    EXPECT_EQ(Indices(result, 2), (std::vector<uint32_t>{3, 4, 5, 3, 5, 6}));
    EXPECT_EQ(result.GetVertexCount(), 7u);
}

// A submesh copied from a list that draws every vertex of its range takes its range and box from
// those vertices; one that skips a vertex and one that is mirrored take theirs as a rescan of their
// indices finds them. A given offset that carries the indices past 16 bits is refused.
TEST_F(MeshCombinerTest, UnmergedSubmeshesSpanTheVerticesTheirIndicesDraw)
{
    std::vector<Vector3f> positions = {Vector3f(0.3f, -1.7f, 2.0f), Vector3f(-4.1f, 0.25f, 0.5f),
                                       Vector3f(1.0f, 3.5f, -0.75f), Vector3f(0.0f, 0.0f, 9.0f)};
    // The list uses all of vertices 0 to 3, so the range drawn and the range of vertices are the
    // same.
    Mesh& dense = NewMesh(positions, {0, 1, 2, 2, 1, 3});
    // Vertex 2, which the list skips, lies far outside the others.
    positions[2] = Vector3f(40.0f, -30.0f, 20.0f);
    Mesh& skipping = NewMesh(positions, {0, 1, 3, 3, 1, 0});
    Matrix4x4f moved;
    moved.SetTranslate(Vector3f(5.0f, 0.0f, -2.0f));
    const Matrix4x4f mirror = Mirror();
    // With four vertices each, the instances take up 0 to 3, 4 to 7 and 8 to 11. The array is not
    // const because offsets are written into it for the last part of the test.
    CombineInstance instances[] = {Instance(&dense, &moved), Instance(&skipping, &moved), Instance(&dense, &mirror)};
    Mesh& result = NewMesh(MeshShape{}, "Result");
    ASSERT_TRUE(CombineMeshVertices(instances, 3, "Result", result, true));
    CombineMeshIndices(instances, 3, result, false, false);
    ASSERT_EQ(result.GetSubMeshCount(), 3u);
    // Whole SubMesh values are copied, since the loop below recalculates range and box in place
    // and needs the earlier ones to compare with.
    std::vector<SubMesh> combined;
    for (uint32_t subMesh = 0; subMesh < 3; ++subMesh)
        combined.push_back(result.GetSubMesh(subMesh));
    for (uint32_t subMesh = 0; subMesh < 3; ++subMesh)
    {
        result.RecalculateSubMeshVertexRange(subMesh);
        result.RecalculateSubMeshBounds(subMesh);
        const SubMesh& rescanned = result.GetSubMesh(subMesh);
        EXPECT_EQ(combined[subMesh].firstVertex, rescanned.firstVertex) << subMesh;
        EXPECT_EQ(combined[subMesh].vertexCount, rescanned.vertexCount) << subMesh;
        EXPECT_EQ(combined[subMesh].localAABB, rescanned.localAABB) << subMesh;
    }
    // The skipping list 0, 1, 3 becomes 4, 5, 7. The range runs from the lowest to the highest
    // index, so it counts 4 vertices although vertex 6 is not drawn.
    EXPECT_EQ(combined[1].firstVertex, 4u);
    EXPECT_EQ(combined[1].vertexCount, 4u);
    // Centre plus extent is the box's far side on x. The skipped vertex was moved to 40 + 5 = 45,
    // while the drawn ones reach at most 0.3 + 5 = 5.3, so a far side below 40 shows that the
    // skipped vertex was left out.
    EXPECT_LT(combined[1].localAABB.GetCenter().x + combined[1].localAABB.GetExtent().x, 40.0f);

    // The highest index of this list is 3, and 65534 + 3 = 65537 is past 65535, the largest 16-bit
    // value. The other two offsets are the places where their instances really start.
    instances[0].vertexOffset = 65534;
    instances[1].vertexOffset = 4;
    instances[2].vertexOffset = 8;
    const LogCapture log;
    CombineMeshIndices(instances, 3, result, false, true);
    // Exactly one message means that the refusal stops one submesh and not the whole pass; the
    // next line confirms that submesh 1 was written with its offset of 4.
    EXPECT_EQ(log.Count("Failed setting triangles. Some indices are referencing out of bounds vertices."), 1);
    EXPECT_EQ(Indices(result, 1), (std::vector<uint32_t>{4, 5, 7, 7, 5, 4}));
}

// The vertex pass gives the mesh its box, which the index pass keeps: the box, and every submesh's,
// hold the bits RecalculateBounds finds afterwards, whichever way the positions were placed and
// with a position that is not a number among them.
TEST_F(MeshCombinerTest, TheVertexPassLeavesTheBoxRecalculatingFinds)
{
    struct Case
    {
        const char* name;
        bool litTextured;
        bool useMatrices;
    };
    // Just the first case gets normals and texture coordinates. The other two have bare positions,
    // with and without the matrices applied, so three ways of placing vertices are run.
    const Case cases[] = {{"lit and textured", true, true}, {"positions only", false, true}, {"without matrices", false, false}};
    const auto sameBits = [](const AABB& a, const AABB& b) { return std::memcmp(&a, &b, sizeof(AABB)) == 0; };
    for (const Case& test : cases)
    {
        std::vector<Vector3f> positions = {Vector3f(0.3f, -1.7f, 2.0f), Vector3f(-4.1f, 0.25f, 0.5f),
                                           Vector3f(1.0f, 3.5f, -0.75f), Vector3f(0.0f, 0.0f, 9.0f)};
        Mesh& source = NewMesh(positions, {0, 1, 2, 1, 2, 3});
        std::vector<Vector3f> withNaN = positions;
        // A single NaN component makes comparisons on y come out false, so the box depends on the
        // order and form of the minimum and maximum. Both ways of building it must agree on that.
        withNaN[1].y = std::numeric_limits<float>::quiet_NaN();
        Mesh& odd = NewMesh(withNaN, {0, 1, 2});
        for (Mesh* mesh : {&source, &odd})
        {
            if (!test.litTextured)
                continue;
            const std::vector<Vector3f> normals(positions.size(), Vector3f(0.0f, 1.0f, 0.0f));
            const std::vector<Vector2f> uv(positions.size(), Vector2f(0.5f, 0.25f));
            mesh->SetNormals(normals.data(), normals.size());
            mesh->SetUv(0, uv.data(), uv.size());
        }
        // Two placements of one mesh under one rotation (the second copies the first's normals),
        // then the other mesh turned and scaled.
        Matrix4x4f moved;
        moved.SetTranslate(Vector3f(10.0f, -3.0f, 0.5f));
        Matrix4x4f movedAgain;
        movedAgain.SetTranslate(Vector3f(-6.0f, 2.0f, 1.5f));
        Matrix4x4f turned;
        turned.SetTranslationRotationScale(Vector3f(-2.0f, 1.0f, 4.0f), AxisAngleToQuaternion(Vector3f(0.0f, 1.0f, 0.0f), 0.7f),
                      Vector3f(2.0f, 2.0f, 2.0f));
        const CombineInstance instances[] = {Instance(&source, &moved), Instance(&source, &movedAgain),
                                             Instance(&odd, &turned)};
        Mesh& result = NewMesh(MeshShape{}, "Result");
        ASSERT_TRUE(CombineMeshVertices(instances, 3, "Result", result, test.useMatrices)) << test.name;
        CombineMeshIndices(instances, 3, result, false, false);
        // Copies of the mesh's box and of the submesh boxes are taken before RecalculateBounds
        // runs, so that they still hold what the two passes left.
        const AABB combined = result.GetBounds();
        std::vector<AABB> subMeshes;
        for (uint32_t subMesh = 0; subMesh < result.GetSubMeshCount(); ++subMesh)
            subMeshes.push_back(result.GetSubMesh(subMesh).localAABB);
        result.RecalculateBounds();
        EXPECT_TRUE(sameBits(combined, result.GetBounds())) << test.name;
        // Two zero boxes would also have equal bits, so this makes sure that the check above
        // compared a box that had really been set.
        EXPECT_FALSE(sameBits(combined, AABB::zero)) << test.name;
        ASSERT_EQ(subMeshes.size(), 3u) << test.name;
        for (uint32_t subMesh = 0; subMesh < 3; ++subMesh)
            EXPECT_TRUE(sameBits(subMeshes[subMesh], result.GetSubMesh(subMesh).localAABB)) << test.name << " " << subMesh;
    }
}

TEST_F(MeshCombinerTest, AnInvalidSubmeshWarnsAndAddsNoVerticesNorOffset)
{
    Mesh& a = NewMesh(MeshShape{}, "Alpha");
    Mesh& b = NewMesh(MeshShape{});
    Mesh& result = NewMesh(MeshShape{});
    // The invalid instance comes first on purpose: had its three vertices been counted, the total
    // would be 6 and the second instance's indices would read 3, 4, 5 instead of 0, 1, 2.
    const CombineInstance instances[] = {Instance(&a, nullptr, 5), Instance(&b)};
    const LogCapture log;
    ASSERT_TRUE(CombineMeshes(instances, 2, result, false, true));
    EXPECT_TRUE(log.Contains("Submesh index 5 is invalid for mesh Alpha."));
    EXPECT_EQ(result.GetVertexCount(), 3u);
    EXPECT_TRUE(Indices(result, 0).empty());
    EXPECT_EQ(Indices(result, 1), (std::vector<uint32_t>{0, 1, 2}));
}

TEST_F(MeshCombinerTest, TilingMapsTheFirstCoordinatesIntoTheSecondSet)
{
    MeshShape shape;
    shape.uv = true;
    Mesh& source = NewMesh(shape);
    Mesh& result = NewMesh(MeshShape{});
    CombineInstance instance = Instance(&source);
    // The first two numbers scale the coordinates and the last two are added to them.
    instance.lightmapTilingOffset = Vector4f(2, 2, 0.5f, 0);
    ASSERT_TRUE(CombineMeshes(&instance, 1, result, true, true));
    ASSERT_NE(result.GetAvailableChannels() & ChannelBit(kShaderChannelTexCoord1), 0u);
    // Vertex 2 has the coordinates (0.2, 0.8), so the second set should hold 2 * 0.2 + 0.5 = 0.9
    // and 2 * 0.8 + 0 = 1.6. The first set must come through unchanged.
    const Vector2f uv = source.GetUvBegin(0)[2];
    EXPECT_FLOAT_EQ(result.GetUvBegin(1)[2].x, 2 * uv.x + 0.5f);
    EXPECT_FLOAT_EQ(result.GetUvBegin(1)[2].y, 2 * uv.y);
    EXPECT_EQ(result.GetUvBegin(0)[2], uv);
}

TEST_F(MeshCombinerTest, SkinnedSourcesAppendBindPosesAndRebaseBoneIndices)
{
    Mesh& a = NewMesh(MeshShape{});
    Mesh& b = NewMesh(MeshShape{});
    // Every vertex gets the same influence, with bone indices 1, 0, 0, 0, so any difference
    // between the two meshes' indices in the result comes from rebasing.
    const auto skin = [](Mesh& mesh, int poses, uint32_t rootHash) {
        std::vector<Matrix4x4f> bindPoses(static_cast<size_t>(poses), Matrix4x4f());
        for (Matrix4x4f& pose : bindPoses)
            pose.SetIdentity();
        mesh.SetBindposes(bindPoses.data(), bindPoses.size());
        std::vector<BoneInfluence> weights(mesh.GetVertexCount(), BoneInfluence{{1, 0, 0, 0}, {1, 0, 0, 0}});
        mesh.SetBoneWeights(weights.data(), weights.size());
        mesh.SetRootBoneNameHash(rootHash);
    };
    skin(a, 3, 77);
    skin(b, 2, 88);
    Mesh& result = NewMesh(MeshShape{});
    const CombineInstance instances[] = {Instance(&a), Instance(&b)};
    ASSERT_TRUE(CombineMeshes(instances, 2, result, true, true));
    // The lists are appended, not merged: 3 poses from the first mesh and 2 from the second make
    // 5, although all of them are identity matrices.
    EXPECT_EQ(result.GetBindposes().size(), 5u);
    EXPECT_EQ(result.GetBoneNameHashes().size(), 5u);
    ASSERT_EQ(result.GetBoneWeights().size(), 6u);
    EXPECT_EQ(result.GetBoneWeights()[0].boneIndex[0], 1);
    // Vertex 4 belongs to the second mesh, whose poses start at 3, so its bone 1 becomes 4 and its
    // bone 0 becomes 3. The second slot is rebased too, although its weight is 0.
    EXPECT_EQ(result.GetBoneWeights()[4].boneIndex[0], 4);
    EXPECT_EQ(result.GetBoneWeights()[4].boneIndex[1], 3);
    // There is room for one root bone, and the first instance's is kept.
    EXPECT_EQ(result.GetRootBoneNameHash(), 77u);
}

TEST_F(MeshCombinerTest, RefusalsLeaveTheDestinationAsItWas)
{
    Mesh& source = NewMesh(MeshShape{}, "Source");
    Mesh& locked = NewMesh(MeshShape{}, "Locked");
    locked.SetIsReadable(false);
    // One such mesh stays within the 65536 vertices that 16-bit indices can reach, but two make
    // 80000.
    MeshShape big;
    big.vertexCount = 40000;
    Mesh& large = NewMesh(big, "Large");
    struct Case
    {
        std::vector<CombineInstance> instances;
        bool destinationLocked;
        const char* message;
    };
    // Kept as a pointer because one case also passes the destination as an input instance.
    Mesh* const destination = &NewMesh(MeshShape{}, "Target");
    const std::vector<Case> cases = {
        {{Instance(&source)}, true, "Cannot combine into mesh that does not allow access: Target"},
        {{Instance(&locked)}, false, "Cannot combine mesh that does not allow access: Locked"},
        {{Instance(&source), Instance(destination)}, false,
         "Cannot combine into a mesh that is also in the CombineInstances input: Target"},
        {{Instance(&large), Instance(&large)}, false, "Cannot combine 80000 vertices into mesh Target"}};
    for (const Case& test : cases)
    {
        // Set anew in each round, because the first case locks the destination and the later ones
        // must get past that check to reach their own refusal.
        destination->SetIsReadable(!test.destinationLocked);
        const LogCapture log;
        EXPECT_FALSE(CombineMeshes(test.instances.data(), test.instances.size(), *destination, true, true));
        EXPECT_TRUE(log.Contains(test.message)) << log.Text();
        // The same destination goes through all the cases, so its three vertices and one triangle
        // must survive each refusal in turn.
        EXPECT_EQ(destination->GetVertexCount(), 3u);
        EXPECT_EQ(Indices(*destination, 0), (std::vector<uint32_t>{0, 1, 2}));
    }
}
}
