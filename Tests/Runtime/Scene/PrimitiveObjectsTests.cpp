/*
 * Checks what CreatePrimitive builds by running it against recording doubles instead of real
 * resources, renderers and physics. PrimitiveTest installs the doubles through Seams, the calls of
 * interest land in s_Log, and the tests compare that log with the components found on the new game
 * object. s_Log, s_Mesh and s_Material are shared globals, so SetUp renews them for each test, and
 * the table test also clears the log before each case.
 */
#include <string>
#include <vector>

#include "Runtime/Scene/PrimitiveObjects.h"
#include "Runtime/Scene/RendererComponents.h"
#include "Runtime/Utilities/Seam.h"
#include "SceneOpsFixture.h"
#include "SceneTestClasses.h"
#include "Support/BuiltinResourceFunction.h"
#include "Support/NullPhysics.h"

using Tamso::Component;
using Tamso::GameObject;

namespace
{
// Stands in for the built-in resources, meshes, renderers, materials and physics: records what
// primitive creation asks of them.
struct ServiceLog
{
    std::vector<std::string> meshNames;
    Object* meshGiven = nullptr;
    Object* materialGiven = nullptr;
    // Starts at -1 so that a recorded 0 proves the material was really assigned at index 0.
    int materialIndex = -1;
    float capsuleHeight = 0.0F;
    bool missingQuad = false;
};
ServiceLog s_Log;
Object* s_Mesh = nullptr;
Object* s_Material = nullptr;

// Logs the name before deciding the result, so a failed lookup is recorded too. Only Mesh requests
// are answered; with missingQuad set, "Quad.fbx" gives null while "Cube.fbx" still gives s_Mesh.
Object* FindRecordedMesh(int classID, const char* name)
{
    s_Log.meshNames.push_back(name);
    return classID == ClassID(Mesh) && !(s_Log.missingQuad && std::string(name) == "Quad.fbx") ? s_Mesh : nullptr;
}
BuiltinResourceFunction s_Builtins(&FindRecordedMesh);

class RecordingRendererComponents final : public IRendererComponents
{
public:
    void SetMeshFilterMesh(Component&, Object* mesh) override { s_Log.meshGiven = mesh; }
    void SetMeshRendererMesh(Component&, Mesh&) override {}
    Object* GetDefaultMaterial() override { return s_Material; }
    void SetRendererMaterial(Component&, Object* material, int index) override
    {
        s_Log.materialGiven = material;
        s_Log.materialIndex = index;
    }
};
RecordingRendererComponents s_RendererComponents;

// The physics module's share: the capsule's height.
class CapsulePhysics final : public NullPhysics
{
public:
    void SetCapsuleColliderHeight(Component&, float height) override { s_Log.capsuleHeight = height; }
};
CapsulePhysics s_Physics;

class PrimitiveTest : public SceneOpsFixture
{
protected:
    void SetUp() override
    {
        SceneOpsFixture::SetUp();
        s_Log = ServiceLog();
        s_Mesh = &MakeAsset<TestMesh>("mesh");
        s_Material = &MakeAsset<TestMaterial>("Default-Diffuse");
        Seams::Set<IBuiltinResources>(&s_Builtins);
        Seams::Set<IRendererComponents>(&s_RendererComponents);
        Seams::Set<IPhysics>(&s_Physics);
    }
    void TearDown() override
    {
        // The seams are emptied before the base fixture deletes the leftover objects, so that
        // clean-up no longer reaches these doubles.
        Seams::Set<IPhysics>(nullptr);
        Seams::Set<IRendererComponents>(nullptr);
        Seams::Set<IBuiltinResources>(nullptr);
        SceneOpsFixture::TearDown();
    }
};

TEST_F(PrimitiveTest, EachTypeGetsItsNameComponentsMeshAndMaterial)
{
    struct Case
    {
        PrimitiveType type;
        const char* name;
        int collider;
        const char* mesh;
    };
    const Case cases[] = {{kPrimitiveSphere, "Sphere", ClassID(SphereCollider), "New-Sphere.fbx"},
                          {kPrimitiveCapsule, "Capsule", ClassID(CapsuleCollider), "New-Capsule.fbx"},
                          {kPrimitiveCylinder, "Cylinder", ClassID(CapsuleCollider), "New-Cylinder.fbx"},
                          {kPrimitiveCube, "Cube", ClassID(BoxCollider), "Cube.fbx"},
                          {kPrimitivePlane, "Plane", ClassID(MeshCollider), "New-Plane.fbx"},
                          {kPrimitiveQuad, "Quad", ClassID(MeshCollider), "Quad.fbx"}};
    for (const Case& c : cases)
    {
        s_Log = ServiceLog();
        GameObject* const primitive = CreatePrimitive(c.type);
        ASSERT_NE(primitive, nullptr) << c.name;
        EXPECT_STREQ(primitive->GetName(), c.name);
        EXPECT_TRUE(primitive->IsActive());
        ASSERT_EQ(primitive->GetComponentCount(), 4) << c.name;
        EXPECT_EQ(primitive->GetComponentClassIDAtIndex(0), ClassID(Transform));
        EXPECT_EQ(primitive->GetComponentClassIDAtIndex(1), ClassID(MeshFilter));
        EXPECT_EQ(primitive->GetComponentClassIDAtIndex(2), c.collider) << c.name;
        EXPECT_EQ(primitive->GetComponentClassIDAtIndex(3), ClassID(MeshRenderer));
        // Comparing the whole list also rejects a second or repeated lookup within one creation.
        EXPECT_EQ(s_Log.meshNames, (std::vector<std::string>{c.mesh}));
        EXPECT_EQ(s_Log.meshGiven, s_Mesh);
        EXPECT_EQ(s_Log.materialGiven, s_Material);
        EXPECT_EQ(s_Log.materialIndex, 0);
        // Capsule and cylinder both carry a CapsuleCollider and expect 2.0; for the others 0.0 is
        // the value left by clearing the log, so a stray height of 2.0 would show.
        EXPECT_EQ(s_Log.capsuleHeight, c.collider == ClassID(CapsuleCollider) ? 2.0F : 0.0F) << c.name;
    }
}

TEST_F(PrimitiveTest, MeshCollidersAreRefittedToTheAssignedMeshOthersKept)
{
    // Adding resets a component twice; a refit resets it once more.
    GameObject& plane = *CreatePrimitive(kPrimitivePlane);
    GameObject& sphere = *CreatePrimitive(kPrimitiveSphere);
    // The casts rely on the collider sitting at index 2. The plane's 2 + 1 resets give 3, while
    // the sphere keeps the 2 from being added.
    EXPECT_EQ(static_cast<TestCollider<ClassID(MeshCollider)>*>(plane.GetComponentPtrAtIndex(2))->resetCount, 3);
    EXPECT_EQ(static_cast<TestCollider<ClassID(SphereCollider)>*>(sphere.GetComponentPtrAtIndex(2))->resetCount, 2);
}

TEST_F(PrimitiveTest, TypesOutsideTheTableCreateNothing)
{
    // With no output array the call serves only as a count; an equal count afterwards shows that a
    // rejected type leaves no half-built game object behind.
    const int before = Object::FindAllDerivedObjects(ClassID(GameObject), nullptr, 0);
    EXPECT_EQ(CreatePrimitive(static_cast<PrimitiveType>(6)), nullptr);
    EXPECT_EQ(CreatePrimitive(static_cast<PrimitiveType>(-1)), nullptr);
    EXPECT_EQ(Object::FindAllDerivedObjects(ClassID(GameObject), nullptr, 0), before);
}

TEST_F(PrimitiveTest, MissingBuiltinMeshLeavesTheMeshEmpty)
{
    s_Log.missingQuad = true;
    // A non-null start value makes the final null meaningful: it can only come from a call that
    // passed null, not from the call being skipped.
    s_Log.meshGiven = s_Material;
    GameObject* const quad = CreatePrimitive(kPrimitiveQuad);
    ASSERT_NE(quad, nullptr);
    EXPECT_STREQ(quad->GetName(), "Quad");
    EXPECT_EQ(s_Log.meshGiven, nullptr);
}
}
