#include "CameraProbeBodies.h"

#include "LogCapture.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyNames.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"

namespace
{
struct Pointer
{
    Vector2f position{0.0f, 0.0f};
    bool held = false;
};

Pointer s_NextPointer;

LogCapture& Capture()
{
    static LogCapture s_Capture;
    return s_Capture;
}
}

void SetNextPointer(float x, float y, bool held)
{
    s_NextPointer.position = Vector2f(x, y);
    s_NextPointer.held = held;
}

void ApplyNextPointer()
{
    InputManager& input = GetInputManager();
    input.m_MousePosition = s_NextPointer.position;
    input.SetKeyState(kFirstMouseButtonKey, s_NextPointer.held);
}

std::string CameraCasesLogText()
{
    return Capture().Text();
}

void ClearCameraCasesLog()
{
    Capture().Clear();
}

int CameraCasesLogCount(std::string_view text)
{
    return Capture().Count(std::string(text));
}

Texture* NewCameraCaseTexture(int width, int height)
{
    Texture2D* const texture = CreateTexture2DObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemTexture);
    texture->AllocateImage(width, height, kTexFormatRGBA32, 0, 1);
    return texture;
}
