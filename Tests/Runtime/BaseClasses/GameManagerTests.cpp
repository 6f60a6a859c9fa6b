/*
 * Covers how a NamedObject keeps its name, how a global manager reports one, and how destroying a
 * manager empties the context slots that point to it. The slots are shared by the whole process,
 * and the slot test leaves the three it uses empty.
 */
#include <gtest/gtest.h>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "TestObjects.h"

namespace
{
class TestNamedObject : public NamedObject
{
public:
    using NamedObject::NamedObject;
    const EngineString& NameStorage() const { return m_Name; }
};
}

TEST(NamedObject, RenamingToTheCurrentNameKeepsTheStoredName)
{
    TestNamedObject asset(kMemBaseObject, kCreateObjectDefault);
    EXPECT_STREQ(asset.GetName(), "");
    asset.SetName("A name long enough to live outside the string object");
    // Taken after the first SetName; the same address after the second one shows that the buffer
    // was kept.
    const char* storage = asset.NameStorage().data();
    asset.SetName("A name long enough to live outside the string object");
    EXPECT_EQ(asset.NameStorage().data(), storage);
    asset.SetName("Other");
    EXPECT_STREQ(asset.GetName(), "Other");
}

TEST(GameManager, AGlobalManagerIsNamedAfterItsClass)
{
    Object* manager = NewTestObject<TestTimeManager>();
    ASSERT_NE(manager, nullptr);
    // No name was set, so the text has to come from the class.
    EXPECT_STREQ(manager->GetName(), "TimeManager");
    EXPECT_TRUE(Object::IsDerivedFromClassID(manager->GetClassID(), ClassID(GlobalGameManager)));
    DeleteObject(manager);
}

TEST(GameManager, DestructionClearsEverySlotHoldingTheManager)
{
    Object* manager = NewTestObject<TestTimeManager>();
    Object* other = NewTestObject<TestTimeManager>();
    SetManagerPtrInContext(kTimeManagerSlot, manager);
    // The same manager sits in two slots, so clearing must not stop at the first match.
    SetManagerPtrInContext(kNavMeshSettingsSlot, manager);
    // A second manager of the same class shows that slots are matched by pointer and not by type.
    SetManagerPtrInContext(kTagManagerSlot, other);

    DeleteObject(manager);
    EXPECT_EQ(GetManagerFromContext(kTimeManagerSlot), nullptr);
    EXPECT_EQ(GetManagerPtrFromContext(kNavMeshSettingsSlot), nullptr);
    EXPECT_EQ(GetManagerFromContext(kTagManagerSlot), other);

    DeleteObject(other);
    EXPECT_EQ(GetManagerFromContext(kTagManagerSlot), nullptr);
}
