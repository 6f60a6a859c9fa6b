#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "LogCapture.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/DynamicBitset.h"
#include "TestObjects.h"

namespace
{
std::vector<int> ToVector(const dynamic_array<int>& array)
{
    return std::vector<int>(array.begin(), array.end());
}
}

TEST(ClassDerivation, FollowsTheBaseChainUpToObject)
{
    struct Case
    {
        int derived;
        int base;
        bool expected;
    };
    const Case cases[] = {
        {ClassID(Transform), ClassID(Component), true},
        {ClassID(Component), ClassID(Transform), false},
        {ClassID(Transform), ClassID(Transform), true},
        {ClassID(Transform), ClassID(Object), true},
        {ClassID(MeshRenderer), ClassID(Renderer), true},
        {ClassID(TimeManager), ClassID(GameManager), true},
        {ClassID(TimeManager), ClassID(LevelGameManager), false},
        {ClassID(AnimationClip), ClassID(Motion), true},
        {ClassID(EllipsoidParticleEmitter), ClassID(ParticleEmitter), true},
        {7, ClassID(Object), false},       // not a registered class
        {ClassID(Object), 7, false},
        {1012, ClassID(Object), false},    // outside the table
        {-3, ClassID(Object), false},
    };
    for (const Case& test : cases)
        EXPECT_EQ(Object::IsDerivedFromClassID(test.derived, test.base), test.expected)
            << test.derived << " from " << test.base;
}

TEST(ClassDerivation, ABaseThatComesLaterInIDOrderIsRegisteredFirst)
{
    for (int derived : {ClassID(EllipsoidParticleEmitter), ClassID(AnimationClip), ClassID(Collider2D)})
    {
        const ClassRecord* record = Object::FindClassRecord(derived);
        ASSERT_NE(record, nullptr);
        ASSERT_NE(record->base, nullptr) << derived;
        EXPECT_EQ(record->base, Object::FindClassRecord(Object::GetSuperClassID(derived)));
    }
    EXPECT_EQ(Object::FindClassRecord(ClassID(Object))->base, nullptr);
    EXPECT_EQ(Object::GetSuperClassID(ClassID(Object)), 0);
    EXPECT_EQ(Object::GetSuperClassID(ClassID(Transform)), ClassID(Component));
}

TEST(ClassNames, AreExactAndCaseSensitive)
{
    EXPECT_EQ(Object::StringToClassID("Transform"), 4);
    EXPECT_EQ(Object::StringToClassID(EngineString("Transform")), 4);
    EXPECT_EQ(Object::StringToClassID("transform"), -1);
    EXPECT_EQ(Object::StringToClassID("Transform "), -1);
    EXPECT_EQ(Object::ClassIDToString(ClassID(SliderJoint2D)), "SliderJoint2D");
    EXPECT_EQ(Object::ClassIDToString(7), "");
    EXPECT_EQ(Object::ClassIDToString(5000), "");
}

TEST(ClassRegistration, ASecondRegistrationOfAnIDIsIgnored)
{
    Object::RegisterClass(ClassID(Transform), ClassID(Object), "Other", 1, nullptr, true);
    EXPECT_EQ(Object::ClassIDToString(ClassID(Transform)), "Transform");
    EXPECT_EQ(Object::StringToClassID("Other"), -1);
    EXPECT_FALSE(Object::FindClassRecord(ClassID(Transform))->isAbstract);
}

TEST(ClassRegistration, RecordsAreFoundOnEitherSideOfTheIndexedRange)
{
    struct Case
    {
        int classID;
        const char* name;
    };
    // Class IDs up to 4095 are looked up by index, larger ones in the map.
    const Case registered[] = {{1500, "IndexedClass"}, {4095, "LastIndexedClass"}, {4096, "FirstMappedClass"}, {70000, "MappedClass"}};
    for (const Case& entry : registered)
        Object::RegisterClass(entry.classID, ClassID(Object), entry.name, 1, nullptr, true);
    for (const Case& entry : registered)
    {
        const ClassRecord* record = Object::FindClassRecord(entry.classID);
        ASSERT_NE(record, nullptr) << entry.classID;
        EXPECT_EQ(record->classID, entry.classID);
        EXPECT_EQ(record->className, entry.name);
        EXPECT_EQ(Object::StringToClassID(entry.name), entry.classID);
    }
    for (int classID : {-1, -70000, 1501, 4094, 4097, 69999, 1 << 30})
        EXPECT_EQ(Object::FindClassRecord(classID), nullptr) << classID;
}

TEST(ClassProduce, AbstractAndUnknownClassesGiveNull)
{
    for (int classID : std::initializer_list<int>{ClassID(Object), ClassID(LevelGameManager), ClassID(GlobalGameManager),
                        ClassID(GameManager), ClassID(NamedObject), ClassID(Behaviour), 7, 1012})
    {
        EXPECT_EQ(Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault), nullptr) << classID;
        EXPECT_EQ(Object::Produce(classID, 120002, kMemBaseObject, kCreateObjectDefault), nullptr) << classID;
    }
    // A listed class whose code has not supplied a factory.
    EXPECT_EQ(Object::Produce(ClassID(Camera), 0, kMemBaseObject, kCreateObjectDefault), nullptr);
}

TEST(ClassProduce, GivesARegisteredObjectOfTheClassWithTheLabel)
{
    Object* object = Object::Produce(ClassID(EditorExtension), 0, kMemResource, kCreateObjectDefaultNoLock);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetClassIDVirtual(), ClassID(EditorExtension));
    EXPECT_EQ(object->GetClassID(), ClassID(EditorExtension));
    EXPECT_EQ(object->GetMemoryLabel(), kMemResource);
    EXPECT_LT(object->GetInstanceID(), 0);
    EXPECT_EQ(Object::IDToPointer(object->GetInstanceID()), object);
    DeleteObject(object);
}

TEST(ClassListing, FindAllDerivedClassesListsInAscendingIDAndCanSkipAbstractOnes)
{
    dynamic_array<int> all;
    Object::FindAllDerivedClasses(ClassID(Component), all, 0);
    dynamic_array<int> concrete;
    Object::FindAllDerivedClasses(ClassID(Component), concrete, 1);

    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
    EXPECT_TRUE(std::is_sorted(concrete.begin(), concrete.end()));
    EXPECT_EQ(all[0], ClassID(Component));
    EXPECT_EQ(concrete[0], ClassID(Component));
    const std::vector<int> allIDs = ToVector(all);
    const std::vector<int> concreteIDs = ToVector(concrete);
    EXPECT_NE(std::find(allIDs.begin(), allIDs.end(), ClassID(Behaviour)), allIDs.end());
    EXPECT_EQ(std::find(concreteIDs.begin(), concreteIDs.end(), ClassID(Behaviour)), concreteIDs.end());
    EXPECT_NE(std::find(concreteIDs.begin(), concreteIDs.end(), ClassID(SliderJoint2D)), concreteIDs.end());
    EXPECT_EQ(std::find(allIDs.begin(), allIDs.end(), ClassID(GameObject)), allIDs.end());
    for (int classID : concreteIDs)
        EXPECT_FALSE(Object::FindClassRecord(classID)->isAbstract) << classID;
}

TEST(ClassListing, FindAllDerivedObjectsCountsCollectsAndSorts)
{
    std::vector<Object*> created;
    for (int i = 0; i < 3; ++i)
        created.push_back(NewTestObject<TestTransform>());
    created.push_back(NewTestObject<TestComponent>());
    Object* loaded = Object::Produce(ClassID(Transform), 130002, kMemBaseObject, kCreateObjectDefault);
    created.push_back(loaded);

    EXPECT_EQ(Object::FindAllDerivedObjects(ClassID(Transform), nullptr, 0), 4);
    EXPECT_EQ(Object::FindAllDerivedObjects(ClassID(Component), nullptr, 0), 5);

    dynamic_array<int> ids;
    EXPECT_EQ(Object::FindAllDerivedObjects(ClassID(Transform), &ids, 1), 4);
    const std::vector<int> expectedIDs = {created[2]->GetInstanceID(), created[1]->GetInstanceID(),
                                          created[0]->GetInstanceID(), 130002};
    EXPECT_EQ(ToVector(ids), expectedIDs);

    dynamic_array<Object*> pointers;
    EXPECT_EQ(Object::FindAllDerivedObjectPointers(ClassID(Transform), &pointers, 1), 4);
    EXPECT_EQ(pointers[0], created[2]);
    EXPECT_EQ(pointers[3], loaded);

    for (Object* object : created)
        DeleteObject(object);
    EXPECT_EQ(Object::FindAllDerivedObjects(ClassID(Component), nullptr, 0), 0);
}

namespace
{
std::vector<int> s_CallbackOrder;
void RecordRegister() { s_CallbackOrder.push_back(1); }
void RecordRegisterAgain() { s_CallbackOrder.push_back(2); }
}

TEST(ClassCallbacks, ARepeatedRecordingLogsAndTheLastCallbacksWin)
{
    // Class ID 7 is free in the engine class list.
    LogCapture capture;
    RegisterClassCallbacks(7, &RecordRegister, nullptr, nullptr, nullptr);
    EXPECT_FALSE(capture.Contains("already registered"));
    RegisterClassCallbacks(7, &RecordRegisterAgain, nullptr, nullptr, nullptr);
    RegisterClassCallbacks(7, &RecordRegisterAgain, nullptr, nullptr, nullptr);
    EXPECT_EQ(capture.Count("ClassID: 7 is already registered. ClassID's have to be unique"), 2);
    RegisterClassCallbacks(7, nullptr, nullptr, nullptr, nullptr);
}

TEST(DynamicBitset, GrowingFillsNewBitsAndShrinkingClearsTheTail)
{
    DynamicBitset bits;
    bits.Resize(40, false);
    EXPECT_EQ(bits.WordCount(), 2u);
    bits.Assign(3, true);
    bits.Resize(70, true);
    EXPECT_TRUE(bits.Test(3));
    EXPECT_FALSE(bits.Test(39));
    for (size_t bit : {40u, 63u, 64u, 69u})
        EXPECT_TRUE(bits.Test(bit)) << bit;
    EXPECT_EQ(bits.Words()[2], 0x3Fu);

    bits.Resize(4);
    EXPECT_EQ(bits.WordCount(), 1u);
    EXPECT_EQ(bits.Words()[0], 0x8u);
    bits.Resize(0);
    EXPECT_EQ(bits.Words(), nullptr);
}
