/*
 * Compares the class records held by Object with the entries FindEngineClassInfo returns, then
 * attaches implementations and callbacks to classes already on the list. The first three tests
 * only read these tables. The later ones write to process-wide records, so the changes they make
 * to Transform and GameObject are followed by another registration or an empty implementation.
 * Refusals are observed through log text held in LogCapture, not through return values.
 */
#include <gtest/gtest.h>

#include <set>

#include "LogCapture.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "TestObjects.h"

TEST(EngineClassList, Registers151ClassesFrom0To234)
{
    int registered = 0;
    int highest = -1;
    // The scan runs well past 234, so a record registered beyond the list would change both
    // totals.
    for (int classID = 0; classID < 1024; ++classID)
    {
        const ClassRecord* record = Object::FindClassRecord(classID);
        if (record == nullptr)
            continue;
        ++registered;
        // IDs rise through the loop, so the last one assigned is the highest.
        highest = classID;
        const EngineClassInfo* info = FindEngineClassInfo(classID);
        // ASSERT ends the test here on null, because the next checks dereference info.
        ASSERT_NE(info, nullptr) << classID;
        EXPECT_EQ(record->className, info->name);
        EXPECT_EQ(record->isAbstract, info->isAbstract);
        EXPECT_EQ(Object::StringToClassID(info->name), classID);
        if (classID != ClassID(Object))
        {
            EXPECT_EQ(Object::GetSuperClassID(classID), info->baseClassID) << info->name;
        }
    }
    EXPECT_EQ(registered, 151);
    EXPECT_EQ(highest, 234);
    // The next test uses the same constant as the limit of its ID scan and expects to reach 230,
    // so this is a bound on IDs and not the number of records, 151.
    EXPECT_EQ(Object::ms_ClassCount, kLargestEngineClassID);
}

TEST(EngineClassList, TheAbstractClassesAreExactlyTheListedOnes)
{
    const std::set<int> expected = {0, 3, 6, 8, 9, 25, 27, 53, 56, 57, 69, 88, 93, 130, 133, 180, 181, 183, 207, 230};
    std::set<int> abstract;
    for (int classID = 0; classID < kLargestEngineClassID; ++classID)
    {
        const ClassRecord* record = Object::FindClassRecord(classID);
        if (record != nullptr && record->isAbstract)
            abstract.insert(classID);
    }
    // Comparing whole sets fails on a missing abstract class as well as on an extra one.
    EXPECT_EQ(abstract, expected);
}

TEST(EngineClassList, NamesBasesAndGapsAsListed)
{
    struct Case
    {
        int classID;
        const char* name;
        int base;
    };
    const Case cases[] = {
        {1, "GameObject", 18},        {4, "Transform", 2},      {18, "EditorExtension", 0},
        {114, "MonoBehaviour", 8},    {130, "NamedObject", 18}, {158, "WebCamTexture", 27},
        {221, "AnimatorOverrideController", 93}, {234, "SliderJoint2D", 230},
    };
    for (const Case& test : cases)
    {
        EXPECT_EQ(Object::ClassIDToString(test.classID), test.name);
        EXPECT_EQ(Object::GetSuperClassID(test.classID), test.base) << test.name;
    }
    for (int gap : {7, 10, 63, 118, 139, 200, 229})
    {
        EXPECT_EQ(Object::FindClassRecord(gap), nullptr) << gap;
        EXPECT_EQ(FindEngineClassInfo(gap), nullptr) << gap;
    }
    // -1 and 235 lie just outside the range 0 to 234 and must give null, like the gaps inside it.
    EXPECT_EQ(FindEngineClassInfo(-1), nullptr);
    EXPECT_EQ(FindEngineClassInfo(235), nullptr);
}

TEST(EngineClassList, ImplementationsOfUnlistedClassesOrCallbacksAreRefused)
{
    LogCapture capture;
    SetClassImplementation(7, {nullptr, 8, nullptr, nullptr, nullptr});
    EXPECT_TRUE(capture.Contains("Class ID 7 is not in the engine class list"));
    // Without this, the next Contains would also search the message logged for class 7.
    capture.Clear();
    // Transform has no class callbacks in the list.
    SetClassImplementation(ClassID(Transform), {&ProduceObjectOfClass<TestTransform>, sizeof(TestTransform),
                                                [] {}, nullptr, nullptr});
    EXPECT_TRUE(capture.Contains("Class Transform (4) has no initialize callback in the class list"));
    RegisterClassImplementation<TestTransform>();
}

namespace
{
// At namespace scope the counters can be changed by lambdas that capture nothing.
int s_GameObjectInitializeCalls = 0;
int s_GameObjectCleanupCalls = 0;
}

TEST(EngineClassList, ClassCallbacksSuppliedLaterRunThroughTheRecordedEntries)
{
    // The class list was recorded at start-up; GameObject's callbacks arrive with its code.
    SetClassImplementation(ClassID(GameObject), {nullptr, 0, [] { ++s_GameObjectInitializeCalls; }, nullptr,
                                                 [] { ++s_GameObjectCleanupCalls; }});
    Object::CallInitializeClassCallbacks();
    Object::CallPostInitializeClassCallbacks();
    EXPECT_EQ(s_GameObjectInitializeCalls, 1);
    // Neither pass above is a cleanup pass, so the cleanup callback must not have run yet.
    EXPECT_EQ(s_GameObjectCleanupCalls, 0);
    SetClassImplementation(ClassID(GameObject), {});
}

TEST(EngineClassList, RecordingAListTwiceLogsOncePerClass)
{
    LogCapture capture;
    // The list was already recorded at start-up, so both of its classes, 156 and 193, now count as
    // duplicates and log one message each.
    RecordEngineClassList(kTerrainClassList);
    EXPECT_EQ(capture.Count("is already registered. ClassID's have to be unique"), 2);
    EXPECT_TRUE(capture.Contains("ClassID: 156 is already registered"));
    EXPECT_TRUE(capture.Contains("ClassID: 193 is already registered"));
}
