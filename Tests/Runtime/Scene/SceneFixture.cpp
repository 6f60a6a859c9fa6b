/*
 * Builds small object trees for tests and remembers each object by instance ID, then deletes what
 * is left in reverse order of creation, so a component goes before the game object it was added
 * to.
 */
#include "SceneFixture.h"

void SceneFixture::TearDown()
{
    // A test may have destroyed some itself (the checks of loaded objects destroy what they must).
    for (auto instanceID = m_Objects.rbegin(); instanceID != m_Objects.rend(); ++instanceID)
        DeleteObject(Object::IDToPointer(*instanceID));
    m_Objects.clear();
}

Object& SceneFixture::Track(Object& object)
{
    // An ID can be looked up again after the object is gone, where a stored pointer would dangle.
    m_Objects.push_back(object.GetInstanceID());
    return object;
}

Tamso::Component& SceneFixture::AddComponentOfClass(Tamso::GameObject& gameObject, int classID)
{
    Object& produced = Track(*Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault));
    Tamso::Component& component = static_cast<Tamso::Component&>(produced);
    // The component is reset before it joins the game object and awakened only afterwards, so it
    // awakens with its owner in place.
    component.Reset();
    gameObject.AddComponentInternal(&component);
    component.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return component;
}

Tamso::GameObject& SceneFixture::MakeGameObject(const char* name, bool active)
{
    Tamso::GameObject& gameObject =
        static_cast<Tamso::GameObject&>(Track(*Tamso::NewGameObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject)));
    gameObject.SetName(name);
    AddComponent<Transform>(gameObject);
    if (active)
        gameObject.Activate();
    return gameObject;
}

Transform& SceneFixture::MakeChild(Transform& parent, const char* name)
{
    Transform& child = TransformOf(MakeGameObject(name));
    child.SetParent(&parent);
    return child;
}
