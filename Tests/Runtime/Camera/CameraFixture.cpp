/*
 * Builds the small scene the camera tests run in and takes it down again. SetUp creates the render
 * manager and puts the fixture's own screen into the ScreenManager seam. The Make functions then
 * produce objects, and Track notes their IDs so that TearDown can delete them.
 */
#include "CameraFixture.h"
#include "Runtime/Utilities/Seam.h"

void CameraFixture::SetUp()
{
    InitializeRenderManager();
    Manager().SetWindowRect(Rectf(0.0f, 0.0f, 1024.0f, 768.0f));
    screen.SetScreenSize(1024.0f, 768.0f);
    Seams::Set<ScreenManager>(&screen);
}

void CameraFixture::TearDown()
{
    // Newest first, so components go before the game object they were added to, and cameras go
    // while the render manager still exists. An ID whose object the test has already deleted gives
    // null.
    for (auto id = m_Objects.rbegin(); id != m_Objects.rend(); ++id)
        DeleteObject(Object::IDToPointer(*id));
    m_Objects.clear();
    Seams::Set<ScreenManager>(nullptr);
    CleanupRenderManager();
}

std::vector<Camera*> CameraFixture::OnscreenCameras()
{
    std::vector<Camera*> cameras;
    for (const int id : Manager().GetOnscreenCameras())
        cameras.push_back(dynamic_cast<Camera*>(Object::IDToPointer(id)));
    return cameras;
}

Object& CameraFixture::Track(Object& object)
{
    m_Objects.push_back(object.GetInstanceID());
    return object;
}

Tamso::Component& CameraFixture::AddComponentOfClass(Tamso::GameObject& gameObject, int classID)
{
    Object& produced = Track(*Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault));
    Tamso::Component& component = static_cast<Tamso::Component&>(produced);
    component.Reset();
    gameObject.AddComponentInternal(&component);
    return component;
}

Tamso::GameObject& CameraFixture::MakeGameObject(const char* name, const Vector3f& position)
{
    Tamso::GameObject& gameObject =
        static_cast<Tamso::GameObject&>(Track(*Tamso::NewGameObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject)));
    gameObject.SetName(name);
    // The transform must be added before GetTransform can be used to set the position.
    AddComponentOfClass(gameObject, ClassID(Transform));
    gameObject.Activate();
    gameObject.GetTransform()->SetPosition(position);
    return gameObject;
}

Camera& CameraFixture::MakeCamera(const Vector3f& position)
{
    Tamso::GameObject& gameObject = MakeGameObject("Camera", position);
    return static_cast<Camera&>(AddComponentOfClass(gameObject, ClassID(Camera)));
}
