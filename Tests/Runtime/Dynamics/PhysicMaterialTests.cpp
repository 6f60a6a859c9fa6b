#include "DynamicsFixture.h"

#include <cmath>

#include "LogCapture.h"
#include "Platform/PhysicsKit/PhysicsMaterial.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Serialize/TypeTrees/TypeTreeRenamings.h"

namespace
{
class PhysicMaterialTest : public DynamicsFixture
{
protected:
    PhysicMaterial& MakeMaterial(const char* name)
    {
        PhysicMaterial& material = MakeObject<PhysicMaterial>();
        material.Reset();
        material.SetName(name);
        material.AwakeAfterLoad(kDefaultAwakeFromLoad);
        return material;
    }
    static const PhysicsKit::Material& SceneMaterial(const PhysicMaterial& material) { return *material.GetSceneMaterial(); }
    // The manager's bytes naming the material as default material (by instance ID, as memory holds it).
    static std::vector<uint8_t> WithDefaultMaterial(PhysicsManager& manager, const PhysicMaterial& material)
    {
        std::vector<uint8_t> bytes = WriteObject(manager);
        const int32_t id = material.GetInstanceID();
        std::memcpy(&bytes[12], &id, 4);
        return bytes;
    }
};

struct CombineCase
{
    int scripting;
    int stored;
    int readBack;
};

const CombineCase kCombineCases[] = {{0, 0, 0}, {1, 2, 1}, {2, 1, 2}, {3, 3, 3}, {7, 0, 0}, {-1, 0, 0}};
}

TEST_F(PhysicMaterialTest, ResetValuesMakeTheSceneMaterial)
{
    PhysicMaterial& material = MakeMaterial("Plain");
    EXPECT_EQ(material.GetDynamicFriction(), 0.4f);
    EXPECT_EQ(material.GetStaticFriction(), 0.4f);
    EXPECT_EQ(material.GetBounciness(), 0.0f);
    ASSERT_NE(material.GetSceneMaterial(), nullptr);
    EXPECT_EQ(material.GetMaterialIndex(), SceneMaterial(material).GetMaterialIndex());
    EXPECT_GE(material.GetMaterialIndex(), 3);
    EXPECT_EQ(SceneMaterial(material).GetDynamicFriction(), 0.4f);
    EXPECT_TRUE(IsFieldRenaming("PhysicMaterial", "bouncyness", "bounciness"));
}

TEST_F(PhysicMaterialTest, OutOfRangeValuesAreLoggedAndCorrected)
{
    PhysicMaterial& material = MakeMaterial("Rubber");
    LogCapture capture;
    material.SetBounciness(1.5f);
    EXPECT_TRUE(capture.Contains("Physics material Rubber cannot have bounciness = 1.500000"));
    EXPECT_EQ(material.GetBounciness(), 1.0f);
    EXPECT_EQ(SceneMaterial(material).GetRestitution(), 1.0f);
    material.SetBounciness(-0.2f);
    EXPECT_EQ(material.GetBounciness(), 0.0f);
    material.SetDynamicFriction(-1.0f);
    EXPECT_TRUE(capture.Contains("Physics material Rubber cannot have dynamicFriction = -1.000000"));
    EXPECT_EQ(material.GetDynamicFriction(), 0.0f);
    material.SetStaticFriction(-2.0f);
    material.SetDynamicFriction2(-3.0f);
    material.SetStaticFriction2(-4.0f);
    EXPECT_TRUE(capture.Contains("cannot have staticFriction = -2.000000"));
    EXPECT_TRUE(capture.Contains("cannot have dynamicFriction2 = -3.000000"));
    EXPECT_TRUE(capture.Contains("cannot have staticFriction2 = -4.000000"));
    EXPECT_EQ(capture.Count("Physics material Rubber"), 6);
}

TEST_F(PhysicMaterialTest, CombineModesAreStoredInTheKitsNumbering)
{
    PhysicMaterial& material = MakeMaterial("Combined");
    for (const CombineCase& c : kCombineCases)
    {
        material.SetFrictionCombine(static_cast<PhysicMaterialCombine>(c.scripting));
        material.SetBounceCombine(static_cast<PhysicMaterialCombine>(c.scripting));
        EXPECT_EQ(material.GetStoredFrictionCombine(), c.stored);
        EXPECT_EQ(SceneMaterial(material).GetFrictionCombineMode(), c.stored);
        EXPECT_EQ(SceneMaterial(material).GetRestitutionCombineMode(), c.stored);
        EXPECT_EQ(material.GetFrictionCombine(), c.readBack);
        EXPECT_EQ(material.GetBounceCombine(), c.readBack);
    }
    material.SetFrictionCombine(kPhysicMaterialCombineMultiply);
    const std::vector<uint8_t> bytes = WriteObject(material);
    int32_t stored;
    std::memcpy(&stored, &bytes[bytes.size() - 28], 4);
    EXPECT_EQ(stored, 2);
}

TEST_F(PhysicMaterialTest, AShortDirectionTurnsAnisotropyOff)
{
    PhysicMaterial& material = MakeMaterial("Ridged");
    material.SetFrictionDirection2(Vector3f(0.05f, 0.0f, 0.0f));
    EXPECT_EQ(material.GetFrictionDirection2(), Vector3f(0.05f, 0.0f, 0.0f));
    EXPECT_EQ(SceneMaterial(material).GetFlags() & PhysicsKit::kMaterialFlagAnisotropic, 0u);
    EXPECT_EQ(SceneMaterial(material).GetDirOfAnisotropy(), Vector3f(0.0f, 0.0f, 0.0f));
    material.SetFrictionDirection2(Vector3f(0.0f, 0.0f, 3.0f));
    EXPECT_EQ(SceneMaterial(material).GetDirOfAnisotropy(), Vector3f(0.0f, 0.0f, 1.0f));
    EXPECT_NE(SceneMaterial(material).GetFlags() & PhysicsKit::kMaterialFlagAnisotropic, 0u);
}

TEST_F(PhysicMaterialTest, EachColliderGetsItsOwnInstance)
{
    PhysicMaterial& shared = MakeMaterial("Ice");
    shared.SetDynamicFriction(0.05f);
    shared.SetFrictionCombine(kPhysicMaterialCombineMinimum);
    BoxCollider& first = AddComponent<BoxCollider>(MakeGameObject("First"));
    BoxCollider& second = AddComponent<BoxCollider>(MakeGameObject("Second"));
    PhysicMaterial* mine = PhysicMaterial::InstantiateForCollider(&shared, &first);
    Track(*mine);
    EXPECT_EQ(std::string(mine->GetName()), "Ice (Instance)");
    EXPECT_EQ(mine->GetDynamicFriction(), 0.05f);
    EXPECT_EQ(mine->GetFrictionCombine(), kPhysicMaterialCombineMinimum);
    EXPECT_EQ(mine->GetOwnerInstanceID(), first.GetInstanceID());
    EXPECT_NE(mine->GetMaterialIndex(), shared.GetMaterialIndex());
    EXPECT_EQ(PhysicMaterial::InstantiateForCollider(mine, &first), mine);
    PhysicMaterial* theirs = PhysicMaterial::InstantiateForCollider(mine, &second);
    Track(*theirs);
    EXPECT_NE(theirs, mine);
    EXPECT_EQ(std::string(theirs->GetName()), "Ice (Instance) (Instance)");

    PhysicMaterial* fallback = PhysicMaterial::InstantiateForCollider(nullptr, &second);
    Track(*fallback);
    EXPECT_EQ(std::string(fallback->GetName()), "Default (Instance)");
    EXPECT_EQ(fallback->GetDynamicFriction(), 0.4f);
    EXPECT_EQ(fallback->GetStaticFriction(), 0.4f);
    EXPECT_EQ(fallback->GetBounciness(), 0.0f);
}

TEST_F(PhysicMaterialTest, TheDefaultMaterialIsWhatCollidersWithoutOneUse)
{
    const PhysicsKit::Material& sceneDefault = *GetPhysicsScene().GetMaterialFromIndex(0);
    EXPECT_EQ(sceneDefault.GetDynamicFriction(), 0.6f);
    EXPECT_EQ(sceneDefault.GetStaticFriction(), 0.6f);

    PhysicMaterial& bouncy = MakeMaterial("Bouncy");
    bouncy.SetBounciness(0.7f);
    ReadObject(Manager(), WithDefaultMaterial(Manager(), bouncy));
    Manager().AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_EQ(Manager().GetCachedDefaultMaterial(), &bouncy);
    EXPECT_EQ(sceneDefault.GetRestitution(), 0.7f);
    EXPECT_EQ(sceneDefault.GetDynamicFriction(), 0.4f);
    bouncy.SetDynamicFriction(0.2f);
    EXPECT_EQ(sceneDefault.GetDynamicFriction(), 0.2f);
    bouncy.SetFrictionDirection2(Vector3f(0.0f, 1.0f, 0.0f));
    EXPECT_NE(sceneDefault.GetFlags() & PhysicsKit::kMaterialFlagAnisotropic, 0u);
}

TEST_F(PhysicMaterialTest, AMaterialTheKitRefusesHasNoSceneMaterialAndItsSettersOnlyStore)
{
    ByteWriter bytes;
    bytes.String("Damaged").Float(NAN).Float(0.4f).Float(0.0f).Int(0).Int(0).Vector(Vector3f(0, 0, 0)).Float(0).Float(0);
    PhysicMaterial& material = MakeObject<PhysicMaterial>();
    ReadObject(material, bytes.Bytes());
    LogCapture capture;
    material.AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_TRUE(capture.Contains("Invalid physics material Damaged"));
    EXPECT_EQ(material.GetMaterialIndex(), 0);
    EXPECT_EQ(material.GetSceneMaterial(), nullptr);
    material.SetStaticFriction(0.9f);
    EXPECT_EQ(material.GetStaticFriction(), 0.9f);
    material.SetFrictionDirection2(Vector3f(1.0f, 0.0f, 0.0f));
}

TEST_F(PhysicMaterialTest, TheBinaryFormRoundTripsAndReadsAHandMadeFixture)
{
    EXPECT_EQ(FieldNames(MakeObject<PhysicMaterial>()),
              (std::vector<std::string>{"m_Name", "dynamicFriction", "staticFriction", "bounciness", "frictionCombine",
                                        "bounceCombine", "frictionDirection2", "dynamicFriction2", "staticFriction2"}));
    ByteWriter bytes;
    bytes.String("Mud").Float(0.9f).Float(1.2f).Float(0.1f).Int(3).Int(1).Vector(Vector3f(0, 2, 0)).Float(0.3f).Float(0.5f);
    PhysicMaterial& material = MakeObject<PhysicMaterial>();
    ReadObject(material, bytes.Bytes());
    // A loaded negative or large value goes to the scene material as it is, without a message.
    LogCapture capture;
    material.AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_EQ(capture.Text(), "");
    EXPECT_EQ(std::string(material.GetName()), "Mud");
    EXPECT_EQ(material.GetStaticFriction(), 1.2f);
    EXPECT_EQ(material.GetFrictionCombine(), 3);
    EXPECT_EQ(material.GetBounceCombine(), 2);
    EXPECT_EQ(material.GetFrictionDirection2(), Vector3f(0.0f, 2.0f, 0.0f));
    EXPECT_EQ(SceneMaterial(material).GetStaticFrictionV(), 0.5f);
    EXPECT_EQ(SceneMaterial(material).GetDirOfAnisotropy(), Vector3f(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(WriteObject(material), bytes.Bytes());
}
