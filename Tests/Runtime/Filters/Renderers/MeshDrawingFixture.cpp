/*
 * Makes the meshes, game objects, renderers, shaders and materials for the drawing tests and
 * destroys them when a test ends. Meshes and game objects are recorded in m_Objects and
 * m_GameObjects as they are made; shaders and materials are not, so TearDown looks them up by
 * class. Teardown runs from users to what they use: game objects, then meshes, materials and
 * shaders, and the device last.
 */
#include "MeshDrawingFixture.h"

#include <cstdarg>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Scene/TextAsset.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/ShaderScriptGlobals.h"

void MeshDrawingTest::SetUp()
{
    MesaDeviceFixture::SetUp();
    ShaderScript::InitShaderScript();
    ResetStats();
}

void MeshDrawingTest::TearDown()
{
    for (auto gameObject = m_GameObjects.rbegin(); gameObject != m_GameObjects.rend(); ++gameObject)
        DestroyGameObjectHierarchy(**gameObject);
    // Flushed between the two loops, once the game objects are gone and while the meshes still
    // exist.
    Renderer::FlushTransformChanges();
    for (auto object = m_Objects.rbegin(); object != m_Objects.rend(); ++object)
        DestroyAndDeleteObject(*object);
    // Materials come before shaders because a material refers to its shader. The search also takes
    // in instances made without this fixture's helpers.
    for (const int classID : {ClassID(Material), ClassID(Shader)})
    {
        // The pointers are gathered in full before the first deletion, so deleting does not
        // disturb the search.
        dynamic_array<Object*> objects(kMemTempAlloc);
        Object::FindAllDerivedObjectPointers(classID, &objects, 0);
        for (Object* object : objects)
            DestroyAndDeleteObject(object);
    }
    ReleaseErrorShader();
    MesaDeviceFixture::TearDown();
}

Mesh& MeshDrawingTest::NewMesh(const MeshShape& shape, const char* name)
{
    // Vertex v lies at v * (0.01, 0.02, 0.03), so all vertices are on one line and the triangles
    // have no area. Use NewCube or explicit positions where a surface is needed.
    std::vector<Vector3f> positions;
    for (int v = 0; v < shape.vertexCount; ++v)
        positions.emplace_back(float(v) / 100.0f, float(2 * v) / 100.0f, float(3 * v) / 100.0f);
    // The empty index list makes the other overload skip its triangles; the shape's submeshes are
    // set at the end.
    Mesh& mesh = NewMesh(positions, {}, name);
    const size_t count = positions.size();
    if (shape.normals)
    {
        const std::vector<Vector3f> normals(count, Vector3f(0, 0, 1));
        mesh.SetNormals(normals.data(), count);
    }
    if (shape.uv)
    {
        std::vector<Vector2f> uv;
        for (size_t v = 0; v < count; ++v)
            uv.emplace_back(float(v) / 10.0f, 1.0f - float(v) / 10.0f);
        mesh.SetUv(0, uv.data(), count);
    }
    if (shape.colors)
    {
        const std::vector<ColorRGBA32> colors(count, ColorRGBA32(10, 20, 30, 40));
        mesh.SetColors32(colors.data(), count);
    }
    if (shape.tangents)
    {
        const std::vector<Vector4f> tangents(count, Vector4f(0, 1, 0, -1));
        mesh.SetTangents(tangents.data(), count);
    }
    mesh.SetSubMeshCount(static_cast<uint32_t>(shape.subMeshes.size()));
    for (size_t s = 0; s < shape.subMeshes.size(); ++s)
        mesh.SetIndices(shape.subMeshes[s].data(), static_cast<uint32_t>(shape.subMeshes[s].size()),
                        static_cast<uint32_t>(s), shape.topology);
    return mesh;
}

Mesh& MeshDrawingTest::NewMesh(const std::vector<Vector3f>& positions, const std::vector<uint32_t>& indices,
                               const char* name)
{
    // The creation steps are done by hand here: instance ID, Reset, then AwakeAfterLoad before any
    // data is set. The caller gets a reference, and m_Objects keeps the pointer that TearDown
    // deletes.
    Mesh* const mesh = TAMSO_NEW_ALIGNED(Mesh, kMemBaseObject, 16)(kMemBaseObject, kCreateObjectDefault);
    mesh->AssignNewInstanceID();
    mesh->Reset();
    mesh->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    mesh->SetName(name);
    m_Objects.push_back(mesh);
    mesh->SetVertices(positions.data(), positions.size());
    if (!indices.empty())
        mesh->SetIndices(indices.data(), static_cast<uint32_t>(indices.size()), 0, kPrimitiveTriangles);
    return *mesh;
}

// Gives a cube of side 1 around the origin. Faces do not share vertices, which makes 24 vertices
// and 36 indices, so RecalculateNormals can give every face its own flat normal.
Mesh& MeshDrawingTest::NewCube()
{
    std::vector<Vector3f> positions;
    std::vector<uint32_t> indices;
    // Per face: the axis it faces and two axes spanning it, wound counter-clockwise seen from outside.
    const Vector3f faces[6][3] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                                  {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                                  {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}};
    for (const auto& face : faces)
    {
        const uint32_t first = static_cast<uint32_t>(positions.size());
        const Vector3f centre = face[0] * 0.5f;
        const Vector3f u = face[1] * 0.5f;
        const Vector3f v = face[2] * 0.5f;
        positions.push_back(centre - u - v);
        positions.push_back(centre + u - v);
        positions.push_back(centre + u + v);
        positions.push_back(centre - u + v);
        // Splits the face along its diagonal from corner 0 to corner 2. The second face starts at
        // vertex 4 and adds 4, 5, 6, 4, 6, 7.
        for (const uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u})
            indices.push_back(first + corner);
    }
    Mesh& mesh = NewMesh(positions, indices, "Cube");
    mesh.RecalculateNormals();
    return mesh;
}

// Takes component class names and needs a closing nullptr, as NewRenderer passes, because the
// argument list carries no count.
Tamso::GameObject& MeshDrawingTest::NewGameObject(const char* first, ...)
{
    va_list rest;
    va_start(rest, first);
    Tamso::GameObject& gameObject = CreateGameObjectV("Test", true, kNoHideFlags, first, rest);
    va_end(rest);
    m_GameObjects.push_back(&gameObject);
    return gameObject;
}

MeshRenderer& MeshDrawingTest::NewRenderer(Mesh* mesh, const Vector3f& scale)
{
    Tamso::GameObject& gameObject = NewGameObject("MeshFilter", "MeshRenderer", nullptr);
    gameObject.GetTransform()->SetLocalScale(scale);
    // The result is used without a null check, which holds because the component was named in the
    // call above.
    MeshRenderer& renderer = *static_cast<MeshRenderer*>(gameObject.QueryComponentExactType(ClassID(MeshRenderer)));
    FilterOf(renderer).SetSharedMeshObject(mesh);
    return renderer;
}

// The renderer's game object must also have a MeshFilter, as those from NewRenderer do.
MeshFilter& MeshDrawingTest::FilterOf(MeshRenderer& renderer)
{
    return *static_cast<MeshFilter*>(renderer.GetGameObject()->QueryComponentExactType(ClassID(MeshFilter)));
}

Shader& MeshDrawingTest::NewShader(const std::string& text)
{
    Shader* const shader = TAMSO_NEW_ALIGNED(Shader, kMemBaseObject, 16)(kMemBaseObject, kCreateObjectDefault);
    shader->AssignNewInstanceID();
    shader->Reset();
    shader->SetScriptText(TextAsset::ScriptString(text.c_str()));
    return *shader;
}

// The colour is pasted into the script as it is, so it must be written in shader syntax, such as
// "(1,0,0,1)". Cull Off draws triangles of either winding.
Shader& MeshDrawingTest::NewSolidShader(const char* name, const char* colour)
{
    return NewShader(std::string("Shader \"") + name + "\" { SubShader { Pass { Cull Off SetTexture[_Dummy] { constantColor " +
                     colour + " combine constant } } } }");
}

Tamso::Material& MeshDrawingTest::NewMaterial(Shader& shader)
{
    return *Tamso::Material::CreateMaterial(shader, kNoHideFlags);
}

// Sets the first pass of the active subshader and returns the vertex channels it binds.
const VertexChannelBindings& MeshDrawingTest::Pass(Tamso::Material& material)
{
    const VertexChannelBindings* const channels = material.SetPass(0, material.GetShader()->GetActiveSubShaderIndex());
    EXPECT_NE(channels, nullptr);
    return *channels;
}
