#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManagerInterface.h"
#include "Runtime/GfxDevice/ScreenManager.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

// A render manager that keeps the cameras in one list and records the calls it gets.
class StandInRenderManager : public IRenderManager
{
public:
    void AddCamera(Camera& camera) override
    {
        ++addCalls;
        cameras.push_back(&camera);
    }
    void RemoveCamera(Camera& camera) override
    {
        ++removeCalls;
        std::erase(cameras, &camera);
        if (current == &camera)
            current = nullptr;
    }
    Camera* GetCurrentCamera() const override { return current; }
    void SetCurrentCamera(Camera* camera) override { current = camera; }
    const Rectf& GetWindowRect() const override { return windowRect; }

    std::vector<Camera*> cameras;
    Camera* current = nullptr;
    Rectf windowRect = Rectf(0.0f, 0.0f, 1024.0f, 768.0f);
    int addCalls = 0;
    int removeCalls = 0;
};

// Game objects with cameras over a stand-in render manager with a 1024x768 window, and a
// 1024x768 screen. Everything the test makes is destroyed at its end.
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

    StandInRenderManager renderManager;
    ScreenManager screen;

private:
    // By instance ID: a test may destroy some of them itself.
    std::vector<int> m_Objects;
};
