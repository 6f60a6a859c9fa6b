#include "GameProbeBodies.h"

#include "LogCapture.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Mono/TextAsset.h"

namespace
{
LogCapture& Capture()
{
    static LogCapture s_Capture;
    return s_Capture;
}
}

std::string GameCasesLogText()
{
    return Capture().Text();
}

void ClearGameCasesLog()
{
    Capture().Clear();
}

TextAsset* NewGameTextAsset(std::string_view name, ScriptingArrayArg<uint8_t> bytes)
{
    TextAsset* asset = static_cast<TextAsset*>(Object::Produce(ClassID(TextAsset), 0, kMemBaseObject, kCreateObjectDefault));
    asset->Reset();
    asset->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    asset->SetName(EngineString(name).c_str());
    asset->SetScript(TextAsset::ScriptString(reinterpret_cast<const char*>(bytes.data()), bytes.size()), true);
    return asset;
}

bool TakeQuitRequest()
{
    InputManager& input = GetInputManager();
    const bool requested = input.m_ShouldQuit;
    input.m_ShouldQuit = false;
    return requested;
}
