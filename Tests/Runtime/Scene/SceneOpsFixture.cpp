/*
 * Sets up a delayed-call manager on a fake clock, builds scenes through CreateGameObject, and at
 * the end deletes the manager and the remaining objects.
 */
#include "Runtime/Utilities/Seam.h"
#include "SceneOpsFixture.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Scene/GameObjectUtility.h"

double SceneOpsFixture::s_Time = 0.0;
int SceneOpsFixture::s_Frame = 0;

void SceneOpsFixture::SetUp()
{
    s_Time = 0.0;
    s_Frame = 0;
    Seams::Set<IGameClock>(&m_Clock);
    m_Manager = static_cast<DelayedCallManager*>(
        Object::Produce(ClassID(DelayedCallManager), 0, kMemManager, kCreateObjectDefault));
    SetManagerPtrInContext(kDelayedCallManagerSlot, m_Manager);
}

void SceneOpsFixture::TearDown()
{
    DeleteObject(m_Manager);
    Seams::Set<IGameClock>(nullptr);
    // Each class is queried afresh after the previous one's objects are deleted, so the second
    // list holds no pointers to components already gone.
    for (const int classID : {ClassID(Component), ClassID(EditorExtension)})
    {
        dynamic_array<Object*> objects(kMemTempAlloc);
        Object::FindAllDerivedObjectPointers(classID, &objects, 0);
        for (Object* const object : objects)
            DeleteObject(object);
    }
}

Tamso::GameObject& SceneOpsFixture::MakeGameObject(const char* name)
{
    return CreateGameObject(name, "Transform", nullptr);
}

Transform& SceneOpsFixture::MakeChild(Transform& parent, const char* name)
{
    Transform& child = TransformOf(MakeGameObject(name));
    child.SetParent(&parent);
    return child;
}

void SceneOpsFixture::RunDelayedCalls(double time)
{
    s_Time = time;
    // Both passes below run at the same time and frame, and each call counts as a new frame even
    // when the time is unchanged.
    ++s_Frame;
    m_Manager->Update(kDelayedCallFixedStep);
    m_Manager->Update(kDelayedCallAfterUpdate);
}
