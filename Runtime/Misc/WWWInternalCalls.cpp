#include "Runtime/Misc/WWWInternalCalls.h"

#include <cstring>
#include <vector>

#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/WWWCached.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Utilities/Log.h"

namespace
{
WWW* NativeWWW(ScriptingObjectPtr managed)
{
    void* const field = managed != nullptr ? GetScriptingObjectFirstField(managed) : nullptr;
    WWW* download = nullptr;
    if (field != nullptr)
        std::memcpy(&download, field, sizeof(download));
    return download;
}

void SetNativeWWW(ScriptingObjectPtr managed, WWW* download)
{
    if (void* const field = managed != nullptr ? GetScriptingObjectFirstField(managed) : nullptr)
        std::memcpy(field, &download, sizeof(download));
}
}

void ConstructCachedWWW(ScriptingObjectPtr self, const ScriptingStringArg& url, int version, uint32_t crc)
{
    WWW* const previous = NativeWWW(self);
    SetNativeWWW(self, new WWWCached(static_cast<const char*>(url), version, crc));
    if (previous != nullptr)
        previous->Release();
}

void DestroyManagedWWW(ScriptingObjectPtr self, bool cancel)
{
    WWW* const download = NativeWWW(self);
    if (download == nullptr)
        return;
    SetNativeWWW(self, nullptr);
    if (cancel)
        download->Cancel();
    download->Release();
}

WWW& WWWOfManaged(ScriptingObjectPtr self)
{
    return *CheckArgumentNotNull(NativeWWW(self));
}

AssetBundle* GetManagedWWWAssetBundle(ScriptingObjectPtr self)
{
    return GetDownloadAssetBundle(WWWOfManaged(self));
}

ScriptingStringPtr GetManagedWWWError(ScriptingObjectPtr self)
{
    const char* const error = WWWOfManaged(self).GetError();
    return error != nullptr ? CreateScriptingString(error) : nullptr;
}

ScriptingArrayPtr GetManagedWWWBytes(ScriptingObjectPtr self)
{
    WWW& download = WWWOfManaged(self);
    if (download.GetType() == 2)
    {
        ErrorString(kCachedDataRefusal);
        return nullptr;
    }
    if (!download.IsDataComplete())
        return nullptr;
    const uint8_t* const data = download.GetData();
    const int size = download.GetSize();
    std::vector<uint8_t> bytes;
    if (data != nullptr && size > 0)
        bytes.assign(data, data + size);
    return ScriptingValueArrayResult(bytes, "System", "Byte");
}
