/*
 * Gives managed 2D physics tests the installed capture's text, or an empty string without one, and
 * runs the manager's fixed update once per step.
 */
#include "Physics2DProbeBodies.h"

#include "Runtime/Physics2D/Physics2DManager.h"

LogCapture*& RunningPhysics2DTableLog()
{
    static LogCapture* capture = nullptr;
    return capture;
}

std::string Physics2DLoggedText()
{
    return RunningPhysics2DTableLog() != nullptr ? RunningPhysics2DTableLog()->Text() : std::string();
}

void ClearPhysics2DLoggedText()
{
    if (RunningPhysics2DTableLog() != nullptr)
        RunningPhysics2DTableLog()->Clear();
}

void StepPhysics2DWorld()
{
    GetPhysics2DManager()->FixedUpdate();
}
