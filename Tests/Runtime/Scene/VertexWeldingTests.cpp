#include <gtest/gtest.h>

#include <vector>

#include "LogCapture.h"
#include "Runtime/Scene/VertexWelding.h"

namespace
{
struct Mesh
{
    dynamic_array<Vector3f> vertices{kMemTempAlloc};
    dynamic_array<uint16_t> indices{kMemTempAlloc};
    dynamic_array<uint16_t> remap{kMemTempAlloc};
};

// A unit cube with 4 vertices of its own per face and 2 triangles per face.
Mesh Cube()
{
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    Mesh mesh;
    for (const auto& face : faces)
    {
        const uint16_t first = static_cast<uint16_t>(mesh.vertices.size());
        for (int corner : face)
            mesh.vertices.push_back(Vector3f(float(corner & 1), float((corner >> 1) & 1), float((corner >> 2) & 1)));
        for (int k : {0, 1, 2, 0, 2, 3})
            mesh.indices.push_back(static_cast<uint16_t>(first + k));
    }
    return mesh;
}

std::vector<Vector3f> Triangles(const Mesh& mesh)
{
    std::vector<Vector3f> corners;
    for (uint16_t index : mesh.indices)
        corners.push_back(mesh.vertices[index]);
    return corners;
}

WeldVertexAttributes Attributes(float second, int thirdInt)
{
    return WeldVertexAttributes{{0.25f, second, 0.0f, -1.0f}, {1, 2, thirdInt, 4}};
}
}

TEST(WeldVertices, CubeKeepsItsEightCorners)
{
    Mesh mesh = Cube();
    const std::vector<Vector3f> before = Triangles(mesh);
    ASSERT_EQ(mesh.vertices.size(), 24u);
    EXPECT_TRUE(WeldVertices(mesh.vertices, mesh.indices, mesh.remap));
    EXPECT_EQ(mesh.vertices.size(), 8u);
    EXPECT_EQ(mesh.indices.size(), 36u);
    EXPECT_EQ(Triangles(mesh), before);
    // Kept vertices stay in the order of their first appearance.
    EXPECT_EQ(mesh.vertices[0], Vector3f(0, 0, 0));
    EXPECT_EQ(mesh.vertices[1], Vector3f(1, 0, 0));
    EXPECT_EQ(mesh.vertices[2], Vector3f(1, 1, 0));

    EXPECT_FALSE(WeldVertices(mesh.vertices, mesh.indices, mesh.remap));
    EXPECT_EQ(mesh.vertices.size(), 8u);
    EXPECT_EQ(Triangles(mesh), before);
}

TEST(WeldVertices, NothingToWeld)
{
    Mesh empty;
    EXPECT_FALSE(WeldVertices(empty.vertices, empty.indices, empty.remap));
    EXPECT_TRUE(empty.vertices.empty());

    Mesh signedZero;
    signedZero.vertices.push_back(Vector3f(0.0f, -0.0f, 1.0f));
    signedZero.vertices.push_back(Vector3f(-0.0f, 0.0f, 1.0f));
    signedZero.indices.push_back(1);
    EXPECT_TRUE(WeldVertices(signedZero.vertices, signedZero.indices, signedZero.remap));
    EXPECT_EQ(signedZero.vertices.size(), 1u);
    EXPECT_EQ(signedZero.indices[0], 0);
}

TEST(WeldVertices, AttributesMustMatch)
{
    const struct
    {
        WeldVertexAttributes other;
        bool merged;
    } cases[] = {{Attributes(1.0f, 3), true},
                 {Attributes(1.0f + 5e-7f, 3), true},
                 {Attributes(1.5f, 3), false},
                 {Attributes(1.0f, 5), false}};
    for (const auto& c : cases)
    {
        Mesh mesh;
        dynamic_array<WeldVertexAttributes> attributes(kMemTempAlloc);
        mesh.vertices.push_back(Vector3f(1, 2, 3));
        mesh.vertices.push_back(Vector3f(1, 2, 3));
        attributes.push_back(Attributes(1.0f, 3));
        attributes.push_back(c.other);
        mesh.indices.push_back(0);
        mesh.indices.push_back(1);
        EXPECT_EQ(WeldVertices(mesh.vertices, attributes, mesh.indices, mesh.remap), c.merged);
        EXPECT_EQ(mesh.vertices.size(), c.merged ? 1u : 2u);
        EXPECT_EQ(attributes.size(), mesh.vertices.size());
        EXPECT_EQ(mesh.indices[1], c.merged ? 0 : 1);
    }
}

TEST(WeldVertices, MeshesBeyondSixteenBitIndicesAreRefusedUnchanged)
{
    const struct
    {
        size_t count;
        bool welded;
    } cases[] = {{65536, true}, {65537, false}, {70000, false}};
    for (const auto& c : cases)
    {
        LogCapture capture;
        Mesh mesh;
        mesh.vertices.resize_initialized(c.count, Vector3f(0, 0, 0));
        mesh.vertices.back() = Vector3f(1, 1, 1);
        mesh.indices.push_back(65535);
        mesh.indices.push_back(7);
        EXPECT_EQ(WeldVertices(mesh.vertices, mesh.indices, mesh.remap), c.welded) << c.count;
        EXPECT_EQ(mesh.vertices.size(), c.welded ? 2u : c.count);
        EXPECT_EQ(mesh.indices[0], c.welded ? 1 : 65535);
        EXPECT_EQ(capture.Contains("16-bit indices address at most 65536"), !c.welded);
    }
}

TEST(WeldVertices, IndicesBeyondTheVerticesAreRefused)
{
    LogCapture capture;
    Mesh mesh = Cube();
    mesh.indices.push_back(24);
    EXPECT_FALSE(WeldVertices(mesh.vertices, mesh.indices, mesh.remap));
    EXPECT_EQ(mesh.vertices.size(), 24u);
    EXPECT_TRUE(capture.Contains("index beyond its vertices"));
}
