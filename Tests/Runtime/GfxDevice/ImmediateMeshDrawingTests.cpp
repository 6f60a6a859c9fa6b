/*
 * Checks the draws that are issued at once, with a matrix of their own, instead of through a
 * renderer. A fake mesh with three sub-meshes hands out one recording buffer, which notes at each
 * draw the index offset and the matrices the device holds at that moment. Comparing those notes
 * with the device state afterwards shows both that the matrices were set for the draw and that
 * they were put back. Procedural draws use no mesh and are checked through the frame counters and
 * the log.
 */
#include <gtest/gtest.h>

#include <vector>

#include "GfxDeviceTestFixture.h"
#include "Runtime/GfxDevice/ImmediateMeshDrawing.h"

namespace
{
// A buffer that records which sub-mesh ranges it draws and with which world matrix.
class SubMeshRecordingVBO : public VBO
{
public:
    void UpdateVertexData(const VertexBufferData&) override {}
    void UpdateIndexData(const IndexBufferData&) override {}
    // The matrices have to be read during the draw, as the caller restores them before it returns.
    void DrawVBO(const ChannelAssigns&, const IndexedDrawDesc& draw) override
    {
        drawnFirstBytes.push_back(draw.firstIndexByte);
        worldX.push_back(GetGfxDevice().GetWorldMatrix().GetPosition().x);
        viewX.push_back(GetGfxDevice().GetViewMatrix().GetPosition().x);
    }
    void DrawCustomIndexed(const ChannelAssigns&, const CustomIndexedDrawDesc&) override {}
    bool MapVertexStream(VertexStreamMapping&, int) override { return false; }
    void UnmapVertexStream(int) override {}

    std::vector<uint32_t> drawnFirstBytes;
    std::vector<float> worldX;
    std::vector<float> viewX;
};

class ThreeSubMeshes : public DrawableMesh
{
public:
    ThreeSubMeshes()
    {
        // Offsets 0, 100 and 200 tell the sub-meshes apart in the record.
        for (int i = 0; i < 3; ++i)
            m_SubMeshes[i].firstIndexByte = uint32_t(i) * 100;
    }
    int GetSubMeshCount() const override { return m_Count; }
    const SubMeshRecord& GetSubMesh(int index) const override { return m_SubMeshes[index]; }
    // The buffer stays a member of the mesh; callers get a pointer they must not delete.
    VBO* GetSharedVBO(uint32_t) override { return &vbo; }

    SubMeshRecordingVBO vbo;
    // Open to the tests, so that a mesh can be emptied after it has been drawn.
    int m_Count = 3;

private:
    SubMeshRecord m_SubMeshes[3];
};

class ImmediateMeshTest : public RecordedDeviceTest
{
protected:
    static Matrix4x4f At(float x) { return Matrix4x4f().SetTranslate(Vector3f(x, 0.0f, 0.0f)); }
    ThreeSubMeshes mesh;
    ChannelAssigns channels;
};

TEST_F(ImmediateMeshTest, SubMeshIndicesClampToTheLast)
{
    DrawMeshSubmesh(channels, mesh, 7);
    // A negative index also ends at the last sub-mesh, not at the first.
    DrawMeshSubmesh(channels, mesh, -5);
    DrawMeshSubmesh(channels, mesh, 1);
    EXPECT_EQ((std::vector<uint32_t>{200, 200, 100}), mesh.vbo.drawnFirstBytes);
    // With no sub-meshes there is no last one to clamp to, so nothing may be drawn and the record
    // stays at three.
    mesh.m_Count = 0;
    DrawMeshSubmesh(channels, mesh, 0);
    EXPECT_EQ(3u, mesh.vbo.drawnFirstBytes.size());
}

TEST_F(ImmediateMeshTest, DrawMeshNowDrawsEverySubMeshAndRestoresTheMatrices)
{
    const Matrix4x4f view = At(-3);
    device->SetViewMatrix(view.GetPtr());
    const Matrix4x4f world = At(11);
    device->SetWorldMatrix(world.GetPtr());
    // Here -1 asks for all sub-meshes, while DrawMeshSubmesh above clamps a negative index to one.
    DrawMeshNowMatrix(channels, mesh, At(5), -1, nullptr);
    EXPECT_EQ((std::vector<uint32_t>{0, 100, 200}), mesh.vbo.drawnFirstBytes);
    EXPECT_EQ(5.0f, mesh.vbo.worldX[2]);
    EXPECT_EQ(-3.0f, mesh.vbo.viewX[0]);  // no camera: the view stays
    EXPECT_EQ(11.0f, device->GetWorldMatrix().GetPosition().x);

    const Matrix4x4f camera = At(-8);
    // The rotation is the identity, so the world matrix is the translation by 2 alone. The camera
    // matrix replaces the view for this draw, and -3 is back afterwards.
    DrawMeshNowTRS(channels, mesh, Vector3f(2, 0, 0), Quaternionf(0, 0, 0, 1), 0, &camera);
    EXPECT_EQ(-8.0f, mesh.vbo.viewX.back());
    EXPECT_EQ(2.0f, mesh.vbo.worldX.back());
    EXPECT_EQ(-3.0f, device->GetViewMatrix().GetPosition().x);
    EXPECT_EQ(11.0f, device->GetWorldMatrix().GetPosition().x);
}

TEST_F(ImmediateMeshTest, ProceduralDrawsCountButInstancesAndIndirectDrawsAreRefused)
{
    DrawProcedural(kPrimitiveTriangles, 6, 1);
    EXPECT_EQ(1, device->GetFrameStats().counters.drawCalls);
    EXPECT_EQ(6, device->GetFrameStats().counters.vertices);
    LogCapture capture;
    DrawProcedural(kPrimitiveTriangles, 6, 2);
    DrawProceduralIndirect(kPrimitiveTriangles, 1, 0);
    EXPECT_TRUE(capture.Contains("Can't do instanced Graphics.DrawProcedural"));
    EXPECT_TRUE(capture.Contains("Can't do indirect Graphics.DrawProcedural"));
    // Still 1: the two refused draws are logged but not counted.
    EXPECT_EQ(1, device->GetFrameStats().counters.drawCalls);
}
}
