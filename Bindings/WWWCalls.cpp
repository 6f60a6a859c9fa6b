#include "Bindings/WWWCalls.h"

#include <map>
#include <string>
#include <vector>

#include "Runtime/Misc/Loading/AssetBundle.h"
#include "Runtime/Misc/Loading/WWWCached.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Utilities/Log.h"

namespace
{
WWW* NativeWWW(ScriptingObjectPtr managed)
{
    return ScriptingObjectRecord<WWW>(managed);
}

void SetNativeWWW(ScriptingObjectPtr managed, WWW* download)
{
    SetScriptingObjectRecord(managed, download);
}

// The pairs as "Name: value\n" lines, the transport's header text.
std::string HeaderLines(const ScriptingStringArrayArg& pairs)
{
    std::map<std::string, std::string> headers;
    for (size_t i = 0; i + 1 < pairs.size(); i += 2)
    {
        const std::string& name = pairs[i];
        const std::string& value = pairs[i + 1];
        if (name.empty() || name.find_first_of(":\r\n") != std::string::npos || value.find_first_of("\r\n") != std::string::npos)
        {
            ErrorString(("The request header \"" + name.substr(0, name.find_first_of("\r\n")) +
                         "\" is skipped: a name must hold no ':' and neither part a line break").c_str());
            continue;
        }
        headers[name] = value;
    }
    std::string lines;
    for (const auto& header : headers)
        lines += header.first + ": " + header.second + "\n";
    return lines;
}
}

void InitManagedWWW(ScriptingObjectPtr self, const ScriptingStringArg& url, const ScriptingArrayArg<uint8_t>& postData,
                    const ScriptingStringArrayArg& headers)
{
    const std::string urlText(static_cast<const char*>(url));
    const std::string headerText = HeaderLines(headers);
    WWWRequest request;
    request.url = urlText.c_str();
    if (!postData.IsNull())
    {
        request.postData = postData.data();
        request.postLength = postData.size();
        // An empty array is post data of length 0 (a GET): the transport needs a non-null pointer.
        static const uint8_t kNoBytes = 0;
        if (request.postData == nullptr)
            request.postData = &kNoBytes;
    }
    request.headers = headerText.empty() ? nullptr : headerText.c_str();
    WWW* const previous = NativeWWW(self);
    SetNativeWWW(self, CreateWWW(request));
    if (previous != nullptr)
        previous->Release();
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
