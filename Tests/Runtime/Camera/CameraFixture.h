#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/ScreenManager.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

// Game objects with cameras over the render manager with a 1024x768 window, and a 1024x768
// screen. Everything the test makes is destroyed at its end, then the render manager.
class CameraFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An active game object with a transform at the position and a camera, reset and added.
    Camera& MakeCamera(const Vector3f& position = Vector3f(0.0f, 0.0f, 0.0f));
    Tamso::GameObject& MakeGameObject(const char* name, const Vector3f& position = Vector3f(0.0f, 0.0f, 0.0f));
    Tamso::Component& AddComponentOfClass(Tamso::GameObject& gameObject, int classID);
    Object& Track(Object& object);
    static Transform& TransformOf(const Camera& camera) { return *camera.GetGameObject()->GetTransform(); }
    static RenderManager& Manager() { return GetRenderManager(); }
    // The render manager's on-screen cameras in their order.
    static std::vector<Camera*> OnscreenCameras();

    ScreenManager screen;

private:
    // By instance ID: a test may destroy some of them itself.
    std::vector<int> m_Objects;
};
