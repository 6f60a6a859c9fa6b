#include "Bindings/Core/TextAssetCalls.h"

#include <cstring>

#include "Runtime/Mono/Host/MonoManager.h"
#include "Runtime/Mono/Marshalling/ScriptingArrays.h"
#include "Runtime/Mono/Marshalling/ScriptingStrings.h"
#include "Runtime/Scene/TextAsset.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

ScriptingStringPtr TextAssetTextForScripts(const TextAsset& asset)
{
    const char* const text = asset.GetScript().c_str();
    const size_t length = std::strlen(text);
    if (!IsConvertibleToScriptingString(text, length))
        ErrorStringObject(
            FormatString("The text asset '%s' is not valid UTF-8 text; its text reads as empty.", asset.GetName()).c_str(),
            &asset);
    return CreateScriptingStringFromCString(text);
}

ScriptingArrayPtr TextAssetBytesForScripts(const TextAsset& asset)
{
    const TextAsset::ScriptString& script = asset.GetScript();
    const int length = static_cast<int>(script.size());
    ScriptingArrayPtr bytes = CreateScriptingArray(GetMonoManager().GetCommonClasses().byteClass, length);
    if (length > 0)
        std::memcpy(GetScriptingArrayElements<char>(bytes), script.data(), script.size());
    return bytes;
}
