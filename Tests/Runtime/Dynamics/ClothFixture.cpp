/*
 * Builds the small world the cloth tests run in: a time manager in the context, flat sheets and a
 * closed cube as meshes, and game objects that carry a woken cloth. SheetMesh and CubeMesh both go
 * through NewMesh, and the Make methods take the mesh that comes out. A test then drives the
 * physics with FixedSteps and the per-frame work with Frame.
 */
#include "ClothFixture.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Filters/SkinnedMeshRenderer.h"
#include "Runtime/Scene/BehaviourManager.h"

void ClothTest::SetUp()
{
    DynamicsFixture::SetUp();
    m_Time = static_cast<TimeManager*>(Object::Produce(ClassID(TimeManager), 0, kMemBaseObject, kCreateObjectDefault));
    SetManagerPtrInContext(kTimeManagerSlot, m_Time);
    // One second over 50 captured frames is 0.02 s, so a frame lasts as long as a fixed step,
    // whatever the machine's speed.
    m_Time->SetFixedDeltaTime(0.02f);
    m_Time->SetCaptureFramerate(50);
    // The generator's state outlives a test, so draws made by an earlier one would otherwise
    // change the numbers here.
    Tamso::Cloth::ResetRandomGenerator();
}

void ClothTest::TearDown()
{
    // The slot is emptied first, so nothing can reach the manager through the context once it is
    // deleted.
    SetManagerPtrInContext(kTimeManagerSlot, nullptr);
    DeleteObject(m_Time);
    DynamicsFixture::TearDown();
    // The cloths went with their game objects; their scenes go at the next cloth pass.
    EXPECT_EQ(GetPhysicsScene().GetClothCount(), 0u);
    PhysicsManager::ReleaseEmptyClothScenes();
}

Mesh& ClothTest::NewMesh(const std::vector<Vector3f>& positions, const std::vector<uint16_t>& triangles, bool normals,
                         const std::vector<Vector2f>* uv)
{
    Mesh& mesh = MakeObject<Mesh>();
    mesh.SetVertices(positions.data(), positions.size());
    if (normals)
    {
        const std::vector<Vector3f> up(positions.size(), Vector3f(0.0f, 1.0f, 0.0f));
        mesh.SetNormals(up.data(), up.size());
    }
    if (uv != nullptr)
        mesh.SetUv(0, uv->data(), uv->size());
    mesh.SetIndices(triangles.data(), static_cast<uint32_t>(triangles.size()), 0, kPrimitiveTriangles, kIndices16Bit);
    return mesh;
}

Mesh& ClothTest::SheetMesh(int n, float spacing, bool normals)
{
    std::vector<Vector3f> points;
    std::vector<Vector2f> uv;
    std::vector<uint16_t> triangles;
    // n must be at least 2, because n - 1 divides the texture coordinates. For n = 3 and spacing
    // 0.5, half is 0.5 and the rows lie at -0.5, 0 and 0.5.
    const float half = spacing * static_cast<float>(n - 1) * 0.5f;
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x)
        {
            points.push_back(Vector3f(x * spacing - half, 1.0f, z * spacing - half));
            uv.push_back(Vector2f(static_cast<float>(x) / static_cast<float>(n - 1), static_cast<float>(z) / static_cast<float>(n - 1)));
        }
    for (int z = 0; z + 1 < n; ++z)
        for (int x = 0; x + 1 < n; ++x)
        {
            // The cell's corners: with n = 3 the first cell has a = 0, b = 1, c = 3, d = 4 and
            // gives the triangles 0 3 1 and 1 3 4, wound to face up. Indices are 16 bits wide, so
            // n may be 256 at most.
            const uint16_t a = static_cast<uint16_t>(z * n + x);
            const uint16_t b = static_cast<uint16_t>(a + 1);
            const uint16_t c = static_cast<uint16_t>(a + n);
            const uint16_t d = static_cast<uint16_t>(c + 1);
            triangles.insert(triangles.end(), {a, c, b, b, c, d});
        }
    return NewMesh(points, triangles, normals, &uv);
}

Mesh& ClothTest::CubeMesh()
{
    std::vector<Vector3f> corners;
    std::vector<Vector3f> normals;
    for (int i = 0; i < 8; ++i)
    {
        // The three low bits of i pick the signs of x, y and z: i = 5 gives (0.5, -0.5, 0.5).
        corners.push_back(Vector3f((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f));
        normals.push_back(Normalize(corners.back()));
    }
    const std::vector<uint16_t> triangles = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                             2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    // NewMesh can only make normals that point up, so the cube's own are set afterwards.
    Mesh& mesh = NewMesh(corners, triangles, false);
    mesh.SetNormals(normals.data(), normals.size());
    return mesh;
}

Tamso::InteractiveCloth& ClothTest::MakeInteractiveCloth(Mesh& mesh, const std::function<void(Tamso::InteractiveCloth&)>& configure,
                                                         const Vector3f& position)
{
    Tamso::GameObject& gameObject = MakeGameObject("Cloth", position);
    Tamso::InteractiveCloth& cloth = AddComponent<Tamso::InteractiveCloth>(gameObject);
    if (configure)
        configure(cloth);
    cloth.SetMesh(PPtr<Mesh>(&mesh));
    cloth.AwakeAfterLoad(kDefaultAwakeFromLoad);
    return cloth;
}

Tamso::SkinnedCloth& ClothTest::MakeSkinnedCloth(Mesh& mesh, const Vector3f& position)
{
    Tamso::GameObject& gameObject = MakeGameObject("Skinned", position);
    SkinnedMeshRenderer& renderer = AddComponent<SkinnedMeshRenderer>(gameObject);
    renderer.SetMesh(&mesh);
    Tamso::SkinnedCloth& cloth = AddComponent<Tamso::SkinnedCloth>(gameObject);
    cloth.AwakeAfterLoad(kDefaultAwakeFromLoad);
    return cloth;
}

SkinnedMeshRenderer& ClothTest::RendererOf(Tamso::Component& component)
{
    // The result is used unchecked: the component's game object must hold a skinned mesh renderer.
    return *static_cast<SkinnedMeshRenderer*>(component.GetGameObject()->QueryComponentDerivedFrom(ClassID(SkinnedMeshRenderer)));
}

void ClothTest::FixedSteps(int count)
{
    for (int i = 0; i < count; ++i)
    {
        GetFixedBehaviourManager().Update();
        PhysicsManager::FixedUpdate();
    }
}

void ClothTest::Frame()
{
    // Time goes first, so the late behaviours and the cloth pass work with the new frame's time.
    // No fixed pass is run here.
    m_Time->Update();
    GetLateBehaviourManager().Update();
    PhysicsManager::UpdateCloths();
}
