#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Filters/MeshFilter.h"
#include "Runtime/Filters/MeshRenderer.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Support/MesaDeviceFixture.h"

// What a test mesh holds.
struct MeshShape
{
    int vertexCount = 3;
    bool normals = false;
    bool uv = false;
    bool colors = false;
    bool tangents = false;
    // Index lists of the submeshes (triangles), default one triangle over the first vertices.
    std::vector<std::vector<uint32_t>> subMeshes{{0, 1, 2}};
    GfxPrimitiveType topology = kPrimitiveTriangles;
};

// Meshes, game objects with a mesh filter and a mesh renderer, shaders and materials over the
// GLES2 device on Mesa; everything made is destroyed after the test, and the device's frame
// statistics start from zero.
class MeshDrawingTest : public MesaDeviceFixture
{
protected:
    MeshDrawingTest() : MesaDeviceFixture(32) {}
    void SetUp() override;
    void TearDown() override;

    // Vertex i at (i, 2i, 3i) / 100 unless positions are given.
    Mesh& NewMesh(const MeshShape& shape, const char* name = "Test");
    Mesh& NewMesh(const std::vector<Vector3f>& positions, const std::vector<uint32_t>& indices,
                  const char* name = "Test");
    // The 24-vertex unit cube around the origin.
    Mesh& NewCube();
    // A game object with a transform, a mesh filter showing the mesh and a mesh renderer.
    MeshRenderer& NewRenderer(Mesh* mesh, const Vector3f& scale = Vector3f(1, 1, 1));
    MeshFilter& FilterOf(MeshRenderer& renderer);
    Tamso::GameObject& NewGameObject(const char* first, ...);

    // A shader of the text.
    Shader& NewShader(const std::string& text);
    Shader& NewSolidShader(const char* name, const char* colour);
    Tamso::Material& NewMaterial(Shader& shader);
    // Sets the material's first pass of its active subshader; the channels the pass binds.
    const VertexChannelBindings& Pass(Tamso::Material& material);

    const GfxDeviceStats::Counters& Stats() const { return device->GetFrameStats().counters; }
    void ResetStats() { device->GetFrameStats().ResetCounters(); }

    std::vector<Object*> m_Objects;
    std::vector<Tamso::GameObject*> m_GameObjects;
};
