#include "SendersProbeBodies.h"

#include "LogCapture.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyNames.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Misc/Services/PlayerState.h"
#include "Runtime/Shaders/Material.h"

namespace
{
struct Pointer
{
    Vector2f position{0.0f, 0.0f};
    bool held = false;
};

Pointer s_NextPointer;
// Frames before which the player pauses (2) and resumes (1).
int s_PauseSteps = 0;
int s_FinishedFrames = -1;

LogCapture& Capture()
{
    static LogCapture s_Capture;
    return s_Capture;
}
}

std::string SendersCasesLogText()
{
    return Capture().Text();
}

void ClearSendersCasesLog()
{
    Capture().Clear();
}

int SendersCasesLogCount(std::string_view text)
{
    return Capture().Count(std::string(text));
}

Tamso::Material* NewSendersCaseMaterial(std::string_view name)
{
    Tamso::Material* const material =
        Tamso::Material::CreateMaterialObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
    material->SetName(std::string(name).c_str());
    return material;
}

int SendersCaseFrameDrawCalls()
{
    return IsGfxDeviceAvailable() ? GetGfxDevice().GetFrameStats().counters.drawCalls : 0;
}

int SendersCaseFinishedFrames()
{
    return s_FinishedFrames;
}

void SetSendersCasePointer(float x, float y, bool held)
{
    s_NextPointer.position = Vector2f(x, y);
    s_NextPointer.held = held;
}

void PauseAndResumeSendersCasePlayer()
{
    s_PauseSteps = 2;
}

void BeforeSendersCaseFrame()
{
    ++s_FinishedFrames;
    if (s_PauseSteps > 0)
        SetPlayerPause(--s_PauseSteps == 1 ? kPlayerPausedInBackground : kPlayerRunning);
    InputManager& input = GetInputManager();
    input.m_MousePosition = s_NextPointer.position;
    input.SetKeyState(kFirstMouseButtonKey, s_NextPointer.held);
}
