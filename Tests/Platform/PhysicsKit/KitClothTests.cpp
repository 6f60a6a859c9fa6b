/*
 * Exercises the PhysicsKit cloth from cooking a mesh through simulation to the data a renderer
 * would read back. A sheet or box surface is cooked into an in-memory stream, the SDK builds a
 * mesh from the stream's bytes, and the scene makes a cloth from that mesh and a set of receive
 * buffers. Stepping the scene then moves the cloth and fills the buffers, which the tests compare
 * with numbers worked out by hand. The fixture keeps the buffers alive and in creation order,
 * because the cloth descriptions carry raw pointers into them. Several tests run a second cloth
 * with one setting changed, so that the difference can be put down to that setting.
 */
#include "KitFixture.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "Platform/PhysicsKit/Cloth.h"
#include "Platform/PhysicsKit/ClothMesh.h"
#include "Platform/PhysicsKit/CollisionMeshes.h"
#include "Platform/PhysicsKit/KitStream.h"

using namespace PhysicsKit;

namespace
{
// A stream over a byte vector.
class ByteStream : public Stream
{
public:
    ByteStream() = default;
    explicit ByteStream(std::vector<uint8_t> bytes) : bytes(std::move(bytes)) {}

    uint8_t ReadByte() const override { return Read<uint8_t>(); }
    uint16_t ReadWord() const override { return Read<uint16_t>(); }
    uint32_t ReadDword() const override { return Read<uint32_t>(); }
    float ReadFloat() const override { return Read<float>(); }
    double ReadDouble() const override { return Read<double>(); }
    bool ReadBuffer(void* destination, uint32_t length) const override
    {
        // A read past the end copies nothing and leaves the position where it was, so a truncated
        // mesh shows up as a failed read and not as stray memory.
        if (position + length > bytes.size())
            return false;
        std::memcpy(destination, bytes.data() + position, length);
        position += length;
        return true;
    }
    // The typed stores append the value's bytes in the machine's own order, and Read takes them
    // back the same way. Stores go to the end while reads begin at position 0, so a stream can be
    // cooked into and then read without a rewind.
    Stream& StoreByte(uint8_t value) override { return StoreBuffer(&value, 1); }
    Stream& StoreWord(uint16_t value) override { return StoreBuffer(&value, 2); }
    Stream& StoreDword(uint32_t value) override { return StoreBuffer(&value, 4); }
    Stream& StoreFloat(float value) override { return StoreBuffer(&value, 4); }
    Stream& StoreDouble(double value) override { return StoreBuffer(&value, 8); }
    Stream& StoreBuffer(const void* source, uint32_t length) override
    {
        const uint8_t* begin = static_cast<const uint8_t*>(source);
        bytes.insert(bytes.end(), begin, begin + length);
        return *this;
    }

    std::vector<uint8_t> bytes;
    // Mutable because the interface's reads are const; that also lets a temporary stream be passed
    // straight to CreateClothMesh.
    mutable size_t position = 0;

private:
    template<class T>
    T Read() const
    {
        // The result of ReadBuffer is dropped here, so the zero initialisation decides what a
        // typed read past the end returns: zero.
        T value{};
        ReadBuffer(&value, sizeof(T));
        return value;
    }
};

// A square sheet of n x n points, spacing apart, in the plane y = height.
struct Sheet
{
    std::vector<Vector3f> points;
    std::vector<uint16_t> triangles;
};

// Points run row by row, so point (x, z) has index z * n + x, and half centres the sheet: n = 3
// with spacing 1 gives coordinates -1, 0 and 1, with point 4 in the middle. The cells number (n -
// 1) squared with two triangles each, so n = 4 gives 18 triangles and 54 indices.
Sheet MakeSheet(int n, float spacing, float height, const Vector3f& centre = Vector3f(0.0f, 0.0f, 0.0f))
{
    Sheet sheet;
    const float half = spacing * static_cast<float>(n - 1) * 0.5f;
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x)
            sheet.points.push_back(centre + Vector3f(x * spacing - half, height, z * spacing - half));
    for (int z = 0; z + 1 < n; ++z)
        for (int x = 0; x + 1 < n; ++x)
        {
            const uint16_t a = static_cast<uint16_t>(z * n + x);
            const uint16_t b = static_cast<uint16_t>(a + 1);
            const uint16_t c = static_cast<uint16_t>(a + n);
            const uint16_t d = static_cast<uint16_t>(c + 1);
            // Both triangles are wound so that their right-hand normal points up the y axis. The
            // first cell of a 3 x 3 sheet becomes 0, 3, 1 and 1, 3, 4.
            sheet.triangles.insert(sheet.triangles.end(), {a, c, b, b, c, d});
        }
    return sheet;
}

// A closed box surface of half size h: eight corners, twelve outward triangles.
Sheet MakeClosedBox(float h, const Vector3f& centre)
{
    Sheet box;
    // The bits of the corner number choose the signs: bit 0 for x, bit 1 for y, bit 2 for z.
    // Corner 5 is therefore (+h, -h, +h).
    for (int i = 0; i < 8; ++i)
        box.points.push_back(centre + Vector3f((i & 1) ? h : -h, (i & 2) ? h : -h, (i & 4) ? h : -h));
    // Two triangles per face, in the order -z, +z, -y, +y, -x, +x. The winding must stay the same
    // way round on all of them, as the pressure test relies on the enclosed volume.
    box.triangles = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                     2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    return box;
}

// Receive buffers with room for a cloth of vertexCount vertices torn up to the capacity.
struct Buffers
{
    // Wires the description to this object's own vectors and counters. The object must therefore
    // neither be copied nor moved afterwards, since the copied description would still point at
    // the old counters.
    Buffers(uint32_t capacity, uint32_t indexCapacity)
        : positions(capacity), normals(capacity), indices(indexCapacity), parents(capacity)
    {
        receive.positions = positions.data();
        receive.positionStrideBytes = sizeof(Vector3f);
        receive.normals = normals.data();
        receive.normalStrideBytes = sizeof(Vector3f);
        receive.maxVertices = capacity;
        receive.vertexCount = &vertexCount;
        receive.indices = indices.data();
        receive.indexStrideBytes = sizeof(uint16_t);
        receive.maxIndices = indexCapacity;
        receive.indexCount = &indexCount;
        receive.parentIndices = parents.data();
        receive.parentIndexStrideBytes = sizeof(uint16_t);
        // One parent entry belongs to each vertex, so this capacity follows the vertex capacity
        // and not the index capacity.
        receive.maxParentIndices = capacity;
        receive.parentIndexCount = &parentCount;
        // The flag has to agree with the uint16_t element type and strides above; otherwise the
        // indices would be written at the wrong width.
        receive.flags = kClothReceive16BitIndices;
    }

    std::vector<Vector3f> positions;
    std::vector<Vector3f> normals;
    std::vector<uint16_t> indices;
    std::vector<uint16_t> parents;
    // The counters start at zero, so a non-zero value shows that a cloth has reported.
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
    uint32_t parentCount = 0;
    ClothReceiveBuffers receive;
};

class KitClothFixture : public KitFixture
{
protected:
    // Cooks and reads back in one go, giving null when cooking fails. Tearing has to be allowed
    // here, in the mesh, as well as in the description of the cloth.
    ClothMesh* Cook(const Sheet& sheet, bool tearable)
    {
        ClothMeshDesc desc;
        desc.vertexCount = static_cast<uint32_t>(sheet.points.size());
        desc.triangleCount = static_cast<uint32_t>(sheet.triangles.size() / 3);
        desc.pointStrideBytes = sizeof(Vector3f);
        desc.triangleStrideBytes = 3 * sizeof(uint16_t);
        desc.points = sheet.points.data();
        desc.triangles = sheet.triangles.data();
        desc.flags = kClothMesh16BitIndices | (tearable ? kClothMeshTearable : 0u);
        ByteStream stream;
        if (!CookClothMesh(desc, stream))
            return nullptr;
        return m_SDK->CreateClothMesh(stream);
    }

    // A cloth of the sheet with receive buffers of tearMultiplier times its size.
    Cloth* MakeCloth(const Sheet& sheet, const std::function<void(ClothDesc&)>& configure = {}, uint32_t tearMultiplier = 1)
    {
        // A multiplier above 1 stands for a tearable cloth: it sets the mesh flag here, the cloth
        // flag below, and the spare room that new vertices need.
        ClothMesh* mesh = Cook(sheet, tearMultiplier > 1);
        if (mesh == nullptr)
            return nullptr;
        // Pushed before the cloth is created, so the buffers' index counts the calls that got past
        // cooking. A 4 x 4 sheet with multiplier 2 gets room for 32 vertices and 108 indices.
        m_Buffers.push_back(std::make_unique<Buffers>(static_cast<uint32_t>(sheet.points.size()) * tearMultiplier,
                                                      static_cast<uint32_t>(sheet.triangles.size()) * tearMultiplier));
        ClothDesc desc;
        desc.clothMesh = mesh;
        desc.meshData = m_Buffers.back()->receive;
        // The flag is added to the default flags, which keeps gravity on.
        if (tearMultiplier > 1)
            desc.flags |= kClothTearable;
        // The callback runs last and so can override anything set above, the tearable flag
        // included. An empty function is skipped.
        if (configure)
            configure(desc);
        return m_Scene->CreateCloth(desc);
    }

    Buffers& BuffersOf(size_t index) { return *m_Buffers[index]; }

    // Gives FLT_MAX for a cloth without vertices, so a check for a low point would fail instead of
    // passing by accident.
    static float LowestY(const Cloth& cloth)
    {
        float lowest = FLT_MAX;
        for (uint32_t v = 0; v < cloth.GetVertexCount(); ++v)
            lowest = std::min(lowest, cloth.GetPositions()[v].y);
        return lowest;
    }

    // Held through pointers because the cloths write to addresses inside each Buffers object;
    // growing the vector moves the pointers but not the objects.
    std::vector<std::unique_ptr<Buffers>> m_Buffers;
};
}

TEST_F(KitClothFixture, ACookedMeshComesBackWithItsPointsAndTriangles)
{
    const Sheet sheet = MakeSheet(3, 1.0f, 0.0f);
    ClothMesh* mesh = Cook(sheet, true);
    ASSERT_NE(mesh, nullptr);
    // Three points a side make 2 x 2 cells, hence 8 triangles.
    EXPECT_EQ(mesh->GetVertexCount(), 9u);
    EXPECT_EQ(mesh->GetTriangleCount(), 8u);
    EXPECT_TRUE(mesh->IsTearable());
    for (size_t i = 0; i < sheet.triangles.size(); ++i)
        EXPECT_EQ(mesh->GetTriangles()[i], sheet.triangles[i]);
    EXPECT_EQ(mesh->GetPoints()[8], sheet.points[8]);
    EXPECT_EQ(m_SDK->GetClothMeshCount(), 1u);
    m_SDK->ReleaseClothMesh(*mesh);
    EXPECT_EQ(m_SDK->GetClothMeshCount(), 0u);
}

TEST_F(KitClothFixture, AHandMadeCookedMeshIsReadAndDamagedOnesAreRefused)
{
    // "CLTH", version 1, tearable, 3 points, 1 triangle.
    std::vector<uint8_t> bytes = {0x43, 0x4C, 0x54, 0x48, 1, 0, 0, 0, 0, 1, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0};
    // The header takes 20 bytes: tag, version, flags, vertex count and triangle count, four bytes
    // each with the low byte first. The points follow at offset 20 for 36 bytes and the indices at
    // offset 56 for 12, which is where the offsets of the damage table come from.
    const float points[9] = {0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Cooked indices are 32 bits wide here, although Cook hands over 16-bit ones.
    const uint32_t triangle[3] = {0, 2, 1};
    bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(points), reinterpret_cast<const uint8_t*>(points) + sizeof(points));
    bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(triangle),
                 reinterpret_cast<const uint8_t*>(triangle) + sizeof(triangle));
    ClothMesh* mesh = m_SDK->CreateClothMesh(ByteStream(bytes));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetVertexCount(), 3u);
    EXPECT_TRUE(mesh->IsTearable());
    EXPECT_EQ(mesh->GetTriangles()[1], 2u);
    EXPECT_EQ(mesh->GetPoints()[1], Vector3f(1.0f, 0.0f, 0.0f));

    struct Damage
    {
        const char* name;
        size_t offset;
        uint8_t value;
    };
    // Each entry overwrites a single byte. Offset 19 is the high byte of the triangle count,
    // turning 1 into 0xFF000001, and offset 60 is the second index, turning 2 into 7 in a mesh of
    // three points.
    const Damage damages[] = {{"tag", 0, 0x44},           {"version", 4, 2},       {"unknown flag", 8, 1},
                              {"no points", 12, 0},        {"huge triangle count", 19, 0xFF},
                              {"index beyond the points", 20 + 36 + 4, 7}, {"not finite", 20 + 3, 0x7F}};
    for (const Damage& damage : damages)
    {
        std::vector<uint8_t> damaged = bytes;
        damaged[damage.offset] = damage.value;
        // Infinity needs two bytes: 0x7F alone would make the float 0x7F000000, which is large but
        // finite, while 0x7F800000 is infinite.
        if (damage.offset == 20 + 3)
            damaged[20 + 2] = 0x80;  // the first x becomes +infinity
        // Cleared for each case so that exactly one error can be expected from each refusal.
        m_Output.errors.clear();
        EXPECT_EQ(m_SDK->CreateClothMesh(ByteStream(damaged)), nullptr) << damage.name;
        EXPECT_EQ(m_Output.errors.size(), 1u) << damage.name;
    }
    // Dropping four bytes removes the last index, so the header promises more than the stream
    // holds.
    bytes.resize(bytes.size() - 4);
    EXPECT_EQ(m_SDK->CreateClothMesh(ByteStream(bytes)), nullptr);
    // Only the undamaged mesh was registered; a refused one must not leave an entry behind.
    EXPECT_EQ(m_SDK->GetClothMeshCount(), 1u);
}

TEST_F(KitClothFixture, CookingRefusesMeshesWithoutTrianglesOrWithIndicesBeyondThePoints)
{
    Sheet empty = MakeSheet(2, 1.0f, 0.0f);
    empty.triangles.clear();
    ByteStream stream;
    ClothMeshDesc desc;
    desc.vertexCount = 4;
    desc.pointStrideBytes = sizeof(Vector3f);
    desc.triangleStrideBytes = 6;
    desc.points = empty.points.data();
    desc.flags = kClothMesh16BitIndices;
    EXPECT_FALSE(CookClothMesh(desc, stream));
    // Index 4 is the first one out of range for four points, which tests the boundary itself.
    const uint16_t beyond[3] = {0, 1, 4};
    desc.triangles = beyond;
    desc.triangleCount = 1;
    EXPECT_FALSE(CookClothMesh(desc, stream));
    // Nothing may have been written before the refusal, or a caller would be left with half a mesh
    // in the stream.
    EXPECT_TRUE(stream.bytes.empty());
}

TEST_F(KitClothFixture, ASheetFallsUnderGravityAndReportsIntoItsBuffers)
{
    Cloth* cloth = MakeCloth(MakeSheet(4, 0.5f, 2.0f));
    ASSERT_NE(cloth, nullptr);
    EXPECT_EQ(m_Scene->GetClothCount(), 1u);
    Step(0.02f, 10);
    const Buffers& buffers = BuffersOf(0);
    EXPECT_EQ(buffers.vertexCount, 16u);
    EXPECT_EQ(buffers.indexCount, 54u);
    EXPECT_EQ(buffers.parentCount, 16u);
    // The formula below gives 1.804. The tolerance leaves room for stepwise integration: updating
    // the velocity before the position drops the sheet 9.81 * 0.0004 * 55 = 0.216 in ten steps,
    // where the formula has 0.196.
    for (uint32_t v = 0; v < 16; ++v)
    {
        // A free sheet falls as a whole: 10 steps of 0.02 s.
        EXPECT_NEAR(buffers.positions[v].y, 2.0f - 0.5f * 9.81f * 0.2f * 0.2f, 0.03f);
        EXPECT_EQ(buffers.parents[v], v);
        EXPECT_NEAR(std::fabs(buffers.normals[v].y), 1.0f, 1e-4f);
    }
    EXPECT_EQ(buffers.indices[5], MakeSheet(4, 0.5f, 2.0f).triangles[5]);

    // Without the gravity flag it stays where it is.
    Cloth* still = MakeCloth(MakeSheet(4, 0.5f, 5.0f), [](ClothDesc& desc) { desc.flags = 0; });
    Step(0.02f, 10);
    // An exact comparison is possible because no force acts on the sheet, so its position never
    // goes through any rounding.
    EXPECT_EQ(BuffersOf(1).positions[0].y, 5.0f);
    m_Scene->ReleaseCloth(*still);
    EXPECT_EQ(m_Scene->GetClothCount(), 1u);
}

TEST_F(KitClothFixture, ASheetDropsOntoEachKindOfShapeAndRestsOnItsThickness)
{
    SphereShapeDesc sphere;
    sphere.radius = 0.5f;
    BoxShapeDesc box;
    box.dimensions = Vector3f(0.5f, 0.5f, 0.5f);
    CapsuleShapeDesc capsule;
    capsule.radius = 0.5f;
    capsule.height = 0.5f;
    // A quarter turn about z lays the capsule on its side, so its top is at its radius, 0.5, level
    // with the tops of the other shapes.
    capsule.localPose.rotation = Quaternionf(0.0f, 0.0f, 0.70710678f, 0.70710678f);
    const Vector3f corners[8] = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, -0.5f},
                                 {-0.5f, -0.5f, 0.5f},  {0.5f, -0.5f, 0.5f},  {-0.5f, 0.5f, 0.5f},  {0.5f, 0.5f, 0.5f}};
    ByteStream hullStream;
    ConvexMeshDesc hullDesc;
    hullDesc.vertexCount = 8;
    hullDesc.pointStrideBytes = sizeof(Vector3f);
    hullDesc.points = corners;
    ASSERT_TRUE(CookConvexMesh(hullDesc, hullStream));
    ConvexShapeDesc hull;
    hull.meshData = m_SDK->CreateConvexMesh(hullStream);
    ByteStream meshStream;
    // A flat mesh at height 0.5, so that the same bounds hold for it as for the solid shapes.
    const Sheet floor = MakeSheet(3, 1.0f, 0.5f);
    TriangleMeshDesc meshDesc;
    meshDesc.vertexCount = 9;
    meshDesc.triangleCount = 8;
    meshDesc.pointStrideBytes = sizeof(Vector3f);
    meshDesc.triangleStrideBytes = 6;
    meshDesc.points = floor.points.data();
    meshDesc.triangles = floor.triangles.data();
    meshDesc.flags = kMesh16BitIndices;
    ASSERT_TRUE(CookTriangleMesh(meshDesc, meshStream));
    TriangleMeshShapeDesc mesh;
    mesh.meshData = m_SDK->CreateTriangleMesh(meshStream);

    // The order matters: the checks below treat 0, the sphere, and 2, the capsule, as the curved
    // ones.
    const ShapeDesc* shapes[] = {&sphere, &box, &capsule, &hull, &mesh};
    for (size_t i = 0; i < std::size(shapes); ++i)
    {
        // Ten units between the shapes keep each sheet over its own shape.
        const Vector3f centre(static_cast<float>(i) * 10.0f, 0.0f, 0.0f);
        ActorDesc actor;
        actor.globalPose.position = centre;
        actor.shapes.push_back(shapes[i]);
        ASSERT_NE(m_Scene->CreateActor(actor), nullptr);
        // A small sheet of 0.4 x 0.4 over the top of each.
        ASSERT_NE(MakeCloth(MakeSheet(5, 0.1f, 1.0f, centre), [](ClothDesc& desc) { desc.thickness = 0.05f; }), nullptr);
    }
    Step(0.02f, 60);
    for (size_t i = 0; i < std::size(shapes); ++i)
    {
        // Relies on GetCloths listing the cloths in creation order. The curved shapes get a lower
        // bound because the sheet's corners lie 0.2 out in x and z, where the sphere's surface is
        // only at sqrt(0.25 - 0.08) = 0.41.
        const Cloth& cloth = *m_Scene->GetCloths()[i];
        // The sphere's top is at 0.5; the sheet sags over it but stays off its surface.
        EXPECT_GT(LowestY(cloth), i == 0 || i == 2 ? 0.3f : 0.5f) << i;
        // Point 12 is the middle of the 5 x 5 sheet, 2 * 5 + 2. It should rest at 0.5 plus the
        // thickness of 0.05, and the two bounds bracket that 0.55.
        EXPECT_LT(cloth.GetPositions()[12].y, 0.6f) << i;
        EXPECT_GT(cloth.GetPositions()[12].y, 0.53f) << i;
    }
}

TEST_F(KitClothFixture, ShapesOfGroupsThatDoNotCollideWithTheClothsAreIgnored)
{
    BoxShapeDesc box;
    box.dimensions = Vector3f(1.0f, 0.5f, 1.0f);
    box.group = 3;
    ActorDesc actor;
    actor.shapes.push_back(&box);
    m_Scene->CreateActor(actor);
    // Switches off only the pair of groups 3 and 5, so the cloth left in its default group still
    // lands on the box.
    m_Scene->SetGroupCollisionFlag(3, 5, false);
    Cloth* ignoring = MakeCloth(MakeSheet(3, 0.2f, 1.0f), [](ClothDesc& desc) { desc.collisionGroup = 5; });
    Cloth* landing = MakeCloth(MakeSheet(3, 0.2f, 1.0f));
    Cloth* passing = MakeCloth(MakeSheet(3, 0.2f, 1.0f), [](ClothDesc& desc) { desc.flags |= kClothDisableCollision; });
    // In 0.8 s a free sheet drops about 3.1, from 1.0 to well below the box, so the bound of 0
    // tells falling through from landing on the top at 0.5.
    Step(0.02f, 40);
    EXPECT_LT(LowestY(*ignoring), 0.0f);
    EXPECT_GT(LowestY(*landing), 0.5f);
    EXPECT_LT(LowestY(*passing), 0.0f);
}

TEST_F(KitClothFixture, AnAttachedEdgeHoldsAHangingSheetWhoseEdgesKeepTheirLength)
{
    Actor& bar = MakeStaticBox(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 0.05f, 0.05f));
    // A vertical sheet in the x-y plane whose top row lies inside the bar.
    Sheet sheet;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            sheet.points.push_back(Vector3f(x * 0.2f - 0.4f, -y * 0.2f, 0.0f));
    // Only the index pattern is borrowed: this sheet is also numbered row by row with five points
    // a row, so the same triangles fit.
    sheet.triangles = MakeSheet(5, 1.0f, 0.0f).triangles;
    Cloth* cloth = MakeCloth(sheet, [](ClothDesc& desc) { desc.solverIterations = 10; });
    // Attaching takes the vertices that lie inside the shape at this moment. The bar reaches 0.05
    // down and the second row starts at 0.2, so just the five points of the top row are caught.
    cloth->AttachToShape(*bar.GetShapes()[0], 0);
    EXPECT_EQ(cloth->GetAttachedVertexCount(), 5u);
    Step(0.02f, 100);
    for (uint32_t v = 0; v < 5; ++v)
        EXPECT_EQ(cloth->GetPositions()[v].y, 0.0f);
    // The bottom row hangs at most a little below the sheet's height.
    EXPECT_GT(cloth->GetPositions()[22].y, -0.8f * 1.15f);
    // Point 22 is the middle of the bottom row, 4 * 5 + 2, which started 0.8 down. Together the
    // bounds admit -0.92 to -0.75.
    EXPECT_LT(cloth->GetPositions()[22].y, -0.75f);

    // Detached, it falls; a released shape takes its attachments along.
    cloth->DetachFromShape(*bar.GetShapes()[0]);
    EXPECT_EQ(cloth->GetAttachedVertexCount(), 0u);
    cloth->AttachToShape(*bar.GetShapes()[0], kClothAttachmentTearable);
    m_Scene->ReleaseActor(bar);
    EXPECT_EQ(cloth->GetAttachedVertexCount(), 0u);
    // The sheet may have come to rest during the long hang, and a sleeping cloth would not start
    // to fall.
    cloth->WakeUp();
    Step(0.02f, 10);
    EXPECT_LT(cloth->GetPositions()[0].y, -0.1f);
}

TEST_F(KitClothFixture, ATwoWayAttachmentPullsItsBody)
{
    SphereShapeDesc sphere;
    sphere.radius = 0.2f;
    BodyDesc body;
    body.mass = 0.1f;
    body.massSpaceInertia = Vector3f(1.0f, 1.0f, 1.0f);
    // With gravity off for the ball, any movement downwards must come from the cloth.
    body.flags |= kBodyFlagDisableGravity;
    ActorDesc desc;
    desc.body = &body;
    desc.shapes.push_back(&sphere);
    Actor& ball = *m_Scene->CreateActor(desc);
    // The points are 0.5 apart and the ball's radius is 0.2, so only the middle point lies inside
    // it and gets attached.
    Cloth* cloth = MakeCloth(MakeSheet(3, 0.5f, 0.0f), [](ClothDesc& d) { d.density = 5.0f; });
    cloth->AttachToShape(*ball.GetShapes()[0], kClothAttachmentTwoWay);
    ASSERT_EQ(cloth->GetAttachedVertexCount(), 1u);
    Step(0.02f, 20);
    EXPECT_LT(ball.GetGlobalPosition().y, -0.05f);
}

TEST_F(KitClothFixture, AnOverstretchedEdgeTearsAndReportsTheNewVerticesParents)
{
    Actor& bar = MakeStaticBox(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 0.05f, 0.05f));
    Sheet sheet;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            sheet.points.push_back(Vector3f(x * 0.2f - 0.3f, -y * 0.2f, 0.0f));
    sheet.triangles = MakeSheet(4, 1.0f, 0.0f).triangles;
    // Low stiffness and few iterations leave the edges stretched after solving. An edge of 0.2 has
    // to exceed 1.2 times its length, 0.24, before it tears.
    const auto soft = [](ClothDesc& desc) {
        desc.tearFactor = 1.2f;
        desc.stretchingStiffness = 0.3f;
        desc.solverIterations = 2;
    };
    Cloth* tearing = MakeCloth(sheet, soft, 2);
    // Has the same tearable mesh and the same spare room, but the cloth's own flag is cleared,
    // which shows that the flag is what decides.
    Cloth* whole = MakeCloth(sheet, [&](ClothDesc& desc) {
        soft(desc);
        desc.flags &= ~kClothTearable;
    }, 2);
    for (Cloth* cloth : {tearing, whole})
        cloth->AttachToShape(*bar.GetShapes()[0], 0);
    // The push is repeated before every step. Its centre is at the bottom edge, and at the start
    // its radius of 0.15 reaches the two points at x = -0.1 and 0.1 but not the corners at 0.3.
    for (int i = 0; i < 30; ++i)
    {
        for (Cloth* cloth : {tearing, whole})
            cloth->AddDirectedForceAtPos(Vector3f(0.0f, -0.6f, 0.0f), Vector3f(0.0f, -50.0f, 0.0f), 0.15f, kForceModeForce);
        Step(0.02f);
    }
    const Buffers& torn = BuffersOf(0);
    EXPECT_GT(torn.vertexCount, 16u);
    EXPECT_LE(torn.vertexCount, 32u);
    EXPECT_EQ(torn.parentCount, torn.vertexCount);
    // A parent always has a lower index than its copy, even if it came from an earlier tear, so
    // per-vertex data can be copied over in one forward pass.
    for (uint32_t v = 16; v < torn.vertexCount; ++v)
        EXPECT_LT(torn.parents[v], v);
    // Some triangle now uses a torn vertex; the index count stays.
    EXPECT_EQ(torn.indexCount, 54u);
    // The search ends at 54 because the buffer has 108 entries and the rest were not filled.
    EXPECT_TRUE(std::any_of(torn.indices.begin(), torn.indices.begin() + 54, [](uint16_t index) { return index >= 16; }));
    EXPECT_EQ(BuffersOf(1).vertexCount, 16u);
}

TEST_F(KitClothFixture, AClosedSurfaceKeepsPressureTimesItsVolume)
{
    MakeStaticBox(Vector3f(0.0f, -0.5f, 0.0f), Vector3f(5.0f, 0.5f, 5.0f));
    // The inner function captures the pressure by value, since the parameter is gone by the time
    // MakeCloth calls it.
    const auto pressured = [](float pressure) {
        return [pressure](ClothDesc& desc) {
            desc.flags |= kClothPressure;
            desc.pressure = pressure;
            desc.stretchingStiffness = 0.1f;
        };
    };
    Cloth* kept = MakeCloth(MakeClosedBox(0.5f, Vector3f(0.0f, 0.6f, 0.0f)), pressured(1.0f));
    Cloth* inflated = MakeCloth(MakeClosedBox(0.5f, Vector3f(3.0f, 0.6f, 0.0f)), pressured(1.5f));
    EXPECT_NEAR(kept->GetVolume(), 1.0f, 1e-5f);
    Step(0.02f, 100);
    EXPECT_NEAR(kept->GetVolume(), 1.0f, 0.1f);
    const float grown = inflated->GetVolume();
    // The bound is well below the 1.5 asked for, as the edges resist the growth.
    EXPECT_GT(grown, 1.15f);
    // Without pressure the edges pull the surface back towards its rest size.
    inflated->SetFlags(inflated->GetFlags() & ~kClothPressure);
    // After 100 steps the surface may be asleep, and then the changed flag would have no visible
    // effect.
    inflated->WakeUp();
    Step(0.02f, 100);
    EXPECT_LT(inflated->GetVolume(), grown - 0.1f);
}

TEST_F(KitClothFixture, SkinnedVerticesStayWithinTheirCoefficients)
{
    const Sheet sheet = MakeSheet(3, 0.5f, 0.0f);
    Cloth* cloth = MakeCloth(sheet, [](ClothDesc& desc) { desc.flags |= kClothDisableCollision; });
    std::vector<Vector3f> skinned = sheet.points;
    std::vector<Vector3f> normals(9, Vector3f(0.0f, 1.0f, 0.0f));
    // The first number is the distance a vertex may stray from its skinned position, the 0.05
    // checked in the loop below.
    std::vector<ClothConstrainCoefficients> coefficients(9, ClothConstrainCoefficients{0.05f, 0.0f, 0.5f, 0.0f});
    // A distance of zero ties the middle vertex to its target, which is why it can be compared
    // exactly at the end.
    coefficients[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    coefficients[8] = {0.2f, 1.0f, 0.0f, 0.0f};
    cloth->SetConstrainCoefficients(coefficients.data(), sizeof(ClothConstrainCoefficients));
    cloth->SetConstrainNormals(normals.data(), sizeof(Vector3f));
    for (int frame = 0; frame < 30; ++frame)
    {
        // The targets move 1.5 in all, 30 times the allowed distance, so the vertices pass only if
        // they are dragged along every frame.
        for (Vector3f& point : skinned)
            point.x += 0.05f;
        cloth->SetConstrainPositions(skinned.data(), sizeof(Vector3f));
        Step(0.02f);
        // Stops before vertex 8, whose larger distance and bias are checked separately below.
        for (uint32_t v = 0; v < 8; ++v)
            EXPECT_LE(Magnitude(cloth->GetPositions()[v] - skinned[v]), 0.05f + 1e-5f) << v;
    }
    EXPECT_EQ(cloth->GetPositions()[4], skinned[4]);
    // The region of the biased vertex sits above its skinned position: gravity leaves it there.
    EXPECT_NEAR(cloth->GetPositions()[8].y, 0.0f, 0.05f);
    EXPECT_FALSE(cloth->IsSleeping());
}

TEST_F(KitClothFixture, ARestingClothFallsAsleepAndStopsReporting)
{
    MakeStaticBox(Vector3f(0.0f, -0.5f, 0.0f), Vector3f(5.0f, 0.5f, 5.0f));
    Cloth* cloth = MakeCloth(MakeSheet(3, 0.2f, 0.1f));
    Step(0.02f, 100);
    EXPECT_TRUE(cloth->IsSleeping());
    Buffers& buffers = BuffersOf(0);
    // Zeroing the counter makes a report detectable: if the sleeping cloth wrote its buffers, the
    // count would be 9 again.
    buffers.vertexCount = 0;
    Step(0.02f);
    EXPECT_EQ(buffers.vertexCount, 0u);
    // Woken and pushed up, it moves and reports again.
    cloth->WakeUp(0.4f);
    // Seen from above, the edge points are 0.2 from the centre and the corners 0.28, so a radius
    // of 0.25 leaves the corners out.
    cloth->AddDirectedForceAtPos(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 20.0f, 0.0f), 0.25f, kForceModeVelocityChange);
    Step(0.02f);
    EXPECT_FALSE(cloth->IsSleeping());
    EXPECT_EQ(buffers.vertexCount, 9u);
    EXPECT_GT(buffers.positions[4].y, 0.1f);
    // Only the vertices within the radius were pushed.
    EXPECT_LT(buffers.positions[0].y, buffers.positions[4].y);
    cloth->PutToSleep();
    EXPECT_TRUE(cloth->IsSleeping());
}

TEST_F(KitClothFixture, TwoWayCollisionPushesTheBodyItHits)
{
    // The description only points to the local body and sphere, so the actor has to be created
    // before the function returns.
    const auto makeBall = [this](float x) {
        SphereShapeDesc sphere;
        sphere.radius = 0.3f;
        BodyDesc body;
        body.mass = 0.5f;
        body.massSpaceInertia = Vector3f(1.0f, 1.0f, 1.0f);
        body.flags |= kBodyFlagDisableGravity;
        ActorDesc desc;
        desc.globalPose.position = Vector3f(x, 0.0f, 0.0f);
        desc.body = &body;
        desc.shapes.push_back(&sphere);
        return m_Scene->CreateActor(desc);
    };
    Actor* pushed = makeBall(0.0f);
    Actor* untouched = makeBall(10.0f);
    const auto falling = [](bool twoWay) {
        return [twoWay](ClothDesc& desc) {
            desc.density = 10.0f;
            desc.collisionResponseCoefficient = 1.0f;
            if (twoWay)
                desc.flags |= kClothCollisionTwoWay;
        };
    };
    MakeCloth(MakeSheet(4, 0.2f, 0.4f), falling(true));
    MakeCloth(MakeSheet(4, 0.2f, 0.4f, Vector3f(10.0f, 0.0f, 0.0f)), falling(false));
    Step(0.02f, 20);
    EXPECT_LT(pushed->GetLinearVelocity().y, -0.1f);
    // Exactly zero, since this ball has no gravity and its cloth lacks the two-way flag.
    EXPECT_EQ(untouched->GetLinearVelocity().y, 0.0f);
}

TEST_F(KitClothFixture, SelfCollisionKeepsLayersApart)
{
    // Two quads of one mesh, 0.25 apart; the upper one is thrown through the lower one.
    Sheet layers = MakeSheet(2, 1.0f, 0.25f);
    const Sheet lower = MakeSheet(2, 1.0f, 0.0f);
    for (const Vector3f& point : lower.points)
        layers.points.push_back(point);
    // The upper sheet owns points 0 to 3, so the indices of the lower one are shifted by 4. Points
    // 0 and 4 are then the same corner of the two layers.
    for (uint16_t index : lower.triangles)
        layers.triangles.push_back(static_cast<uint16_t>(index + 4));
    Cloth* apart = MakeCloth(layers, [](ClothDesc& desc) {
        // Assigning the flags drops gravity, so only the push and the self collision change the
        // gap.
        desc.flags = kClothSelfCollision;
        desc.selfCollisionThickness = 0.2f;
    });
    Cloth* through = MakeCloth(layers, [](ClothDesc& desc) { desc.flags = 0; });
    // The radius picks out the upper layer: its corners are 0.75 from the centre of the push,
    // those of the lower one 0.87. At 200 a second a layer could travel 4 units in the one step,
    // far more than the gap of 0.25.
    for (Cloth* cloth : {apart, through})
        cloth->AddDirectedForceAtPos(Vector3f(0.0f, 0.5f, 0.0f), Vector3f(0.0f, -200.0f, 0.0f), 0.8f, kForceModeVelocityChange);
    Step(0.02f);
    EXPECT_GE(apart->GetPositions()[0].y - apart->GetPositions()[4].y, 0.2f - 1e-4f);
    EXPECT_LT(through->GetPositions()[0].y - through->GetPositions()[4].y, 0.05f);
}

TEST_F(KitClothFixture, InvalidDescriptionsAndSettingsAreRefused)
{
    ClothDesc desc;
    EXPECT_EQ(m_Scene->CreateCloth(desc), nullptr);
    desc.clothMesh = Cook(MakeSheet(2, 1.0f, 0.0f), false);
    // Room for three vertices is one too few for a sheet of four.
    Buffers small(3, 6);
    desc.meshData = small.receive;
    EXPECT_EQ(m_Scene->CreateCloth(desc), nullptr);
    Buffers room(4, 6);
    desc.meshData = room.receive;
    desc.tearFactor = 1.0f;
    EXPECT_EQ(m_Scene->CreateCloth(desc), nullptr);
    // A factor of 1.0 was refused just above, and 1.5 is accepted. The zeros that follow are the
    // lowest values allowed, not errors.
    desc.tearFactor = 1.5f;
    desc.density = 0.0f;
    desc.stretchingStiffness = 0.0f;
    desc.thickness = 0.0f;
    Cloth* cloth = m_Scene->CreateCloth(desc);
    ASSERT_NE(cloth, nullptr);
    EXPECT_EQ(cloth->GetDensity(), 0.0f);
    // Drops the errors of the refused descriptions, so the count below covers just the three
    // setters.
    m_Output.errors.clear();
    cloth->SetBendingStiffness(2.0f);
    cloth->SetThickness(-1.0f);
    cloth->SetAttachmentTearFactor(0.5f);
    EXPECT_EQ(m_Output.errors.size(), 3u);
    // A refused setter leaves the old value in place; it does not clamp 2.0 to the limit or take
    // -1.0 as given.
    EXPECT_EQ(cloth->GetBendingStiffness(), 1.0f);
    EXPECT_EQ(cloth->GetThickness(), 0.0f);
    // A massless, slack cloth of no thickness still falls and stays finite.
    Step(0.02f, 10);
    EXPECT_TRUE(IsFinite(cloth->GetPositions()[0]));
    EXPECT_LT(cloth->GetPositions()[0].y, 0.0f);
    // Its mesh is refused while the cloth lives.
    m_SDK->ReleaseClothMesh(*desc.clothMesh);
    EXPECT_EQ(m_SDK->GetClothMeshCount(), 1u);
    // The cloth has to go first; only then does releasing the mesh take effect. It also has to go
    // before the local buffers it writes to.
    m_Scene->ReleaseCloth(*cloth);
    m_SDK->ReleaseClothMesh(*desc.clothMesh);
    EXPECT_EQ(m_SDK->GetClothMeshCount(), 0u);
}
