#pragma once

#include "Runtime/Scene/ObjectDestruction.h"

// One camera's culling and drawing, from its first callback to its last. The culling results and
// the render queues hold pointers into the scene, so what the camera's scripts destroy meanwhile
// goes when the outermost pass ends; a scene owner that would tear down what the camera may still
// draw (a terrain's renderers) asks to be called back then instead. Main thread only.
class CameraPass
{
public:
    CameraPass();
    ~CameraPass();
    CameraPass(const CameraPass&) = delete;
    CameraPass& operator=(const CameraPass&) = delete;

    static bool IsRunning();
    // action(key) when the outermost pass ends, before the destruction it put off; at once
    // outside a pass. The same action and key asked for again in one pass run once.
    static void CallAfterPass(void (*action)(int key), int key);

private:
    DestructionDeferral m_Deferral;
};
