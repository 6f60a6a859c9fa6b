#pragma once

#include <functional>

#include "TestRenderer.h"

// A test drawable that keeps the scene handle the renderer scene gives it and counts the
// visibility calls it gets; onInvisible runs inside the became-invisible call.
class SceneTestRenderer : public TestRenderer
{
public:
    using TestRenderer::TestRenderer;

    int GetSceneHandle() const override { return handle; }
    void SetSceneHandle(int newHandle) override { handle = newHandle; }
    void RendererBecameVisible() override
    {
        TestRenderer::RendererBecameVisible();
        ++becameVisible;
    }
    void RendererBecameInvisible() override
    {
        TestRenderer::RendererBecameInvisible();
        ++becameInvisible;
        if (onInvisible)
            onInvisible();
    }

    int handle = -1;
    int becameVisible = 0;
    int becameInvisible = 0;
    std::function<void()> onInvisible;
};
