/*
 * Carries script calls on a managed download object to the native WWW it holds and turns the
 * results into script values. Some calls put a download into the managed object or take it out;
 * the others reach it through WWWOfManaged, which raises an exception when the object holds none.
 * What a call then yields depends on up to three questions: is the download a cached one, is it
 * done, and does the cross-domain policy let scripts see its data. GetURLForScripts stands apart:
 * it makes a download of its own, reads it at once and releases it before returning.
 */
#include "Bindings/Web/WWWCalls.h"

#include <map>
#include <string>
#include <vector>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/BaseClasses/AwakeFromLoadMode.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/Loading/AssetBundle.h"
#include "Runtime/Loading/WWWCached.h"
#include "Runtime/Mono/Marshalling/ScriptRecordOwner.h"
#include "Runtime/Mono/Marshalling/ScriptingExceptions.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Mono/Marshalling/ScriptingStrings.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TextureImageLoading.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"
#include "Runtime/Utilities/Word.h"

namespace
{
WWW* NativeWWW(ScriptingObjectPtr managed)
{
    return ScriptingObjectRecord<WWW>(managed);
}

// The managed object's native field as one counted reference: Give fills it, and Take empties it
// and hands the reference to the caller.
typedef CountedScriptRecord<WWW> ScriptWWWRecord;

constexpr char kNoCrossDomainPolicy[] = "No valid crossdomain policy available to allow access";
constexpr int kCachedDownloadType = 2;

// A cached download's data is only for its bundle: logged, and true.
bool RefusedAsCached(WWW& download)
{
    if (download.GetType() != kCachedDownloadType)
        return false;
    ErrorString(kCachedDataRefusal);
    return true;
}

void RequireCrossDomainAccess(WWW& download)
{
    if (!download.IsCrossDomainAllowed())
        RaiseSecurityException("%s", kNoCrossDomainPolicy);
}

// Decodes the finished download's data into the texture; data the policy keeps from scripts
// leaves the texture unreadable.
void LoadDataInto(WWW& download, Texture2D& texture, bool compress, bool markNonReadable)
{
    // Data the policy forbids may still be shown, so it makes the texture unreadable here, where
    // RequireCrossDomainAccess would raise.
    const bool hidden = markNonReadable || !download.IsCrossDomainAllowed();
    const uint8_t* const data = download.GetData();
    // A null buffer and a size of 0 or less both count as no data; a negative int cast to size_t
    // would become a huge length.
    const size_t size = data != nullptr && download.GetSize() > 0 ? static_cast<size_t>(download.GetSize()) : 0;
    if (hidden)
        LoadImageIntoTexture(texture, data, size, compress, true);
    else
        LoadImageOrPlaceholderIntoTexture(texture, data, size, compress);
}

// The pairs as "Name: value\n" lines, the transport's header text.
std::string HeaderLines(const ScriptingStringArrayArg& pairs)
{
    // The map keeps one value per name and sorts the lines by name, with upper and lower case
    // distinct. The pairs B, 1, A, 2, B, 3 give "A: 2\nB: 3\n".
    std::map<std::string, std::string> headers;
    // Adding 1 to i, not subtracting 1 from the size, keeps an empty array from wrapping round.
    // With five entries i takes 0 and 2, and the fifth is never read.
    for (size_t i = 0; i + 1 < pairs.size(); i += 2)
    {
        const std::string& name = pairs[i];
        const std::string& value = pairs[i + 1];
        // A line break would start another header line in the joined text, and a ':' in a name
        // would move the point where the value begins. An empty value is accepted.
        if (name.empty() || name.find_first_of(":\r\n") != std::string::npos || value.find_first_of("\r\n") != std::string::npos)
        {
            // The name is cut at its first line break to keep the message on one line; without a
            // break, npos makes substr take it whole.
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
    // The request holds bare pointers into urlText and headerText, so both strings must outlive
    // the CreateWWW call.
    const std::string urlText(static_cast<const char*>(url));
    const std::string headerText = HeaderLines(headers);
    WWWRequest request;
    request.url = urlText.c_str();
    // A null array leaves the request's default post fields alone, which keeps "no post data"
    // apart from an empty array.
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
    // The old download leaves the object before the new one goes in, and its owner lives until the
    // function ends, after the new download has been created.
    const ScriptWWWRecord::Owned previous = ScriptWWWRecord::Take(self);
    ScriptWWWRecord::Give(self, ScriptWWWRecord::Owned(CreateWWW(request)));
}

void ConstructCachedWWW(ScriptingObjectPtr self, const ScriptingStringArg& url, int version, uint32_t crc)
{
    const ScriptWWWRecord::Owned previous = ScriptWWWRecord::Take(self);
    ScriptWWWRecord::Give(self, ScriptWWWRecord::Owned(new WWWCached(static_cast<const char*>(url), version, crc)));
}

void DestroyManagedWWW(ScriptingObjectPtr self, bool cancel)
{
    // Take empties the field first, so a second call finds null and does nothing. The local owner
    // keeps the download alive through Cancel and drops the reference on return.
    const ScriptWWWRecord::Owned download = ScriptWWWRecord::Take(self);
    if (download != nullptr && cancel)
        download->Cancel();
}

void ReleaseManagedWWWFromFinalizer(ScriptingObjectPtr self)
{
    // A finalizer does not run on the main thread, so release() detaches the reference without
    // dropping it here.
    ReleaseWWWOnMainThread(ScriptWWWRecord::Take(self).release());
}

// A null managed object and one whose field is empty raise the same exception. The dereference at
// the end relies on the raise not returning.
WWW& WWWOfManaged(ScriptingObjectPtr self)
{
    WWW* const download = self != nullptr ? NativeWWW(self) : nullptr;
    if (download == nullptr)
        RaiseNullException("WWW class has already been disposed.");
    return *download;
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
    if (RefusedAsCached(download))
        return nullptr;
    // This comes before the IsDone test, so a forbidden download raises even while it is still
    // running.
    RequireCrossDomainAccess(download);
    std::vector<uint8_t> bytes;
    if (download.IsDone())
    {
        const uint8_t* const data = download.GetData();
        const int size = download.GetSize();
        if (data != nullptr && size > 0)
            bytes.assign(data, data + size);
    }
    return ScriptingValueArrayResult(bytes, "System", "Byte");
}

int GetManagedWWWSize(ScriptingObjectPtr self)
{
    WWW& download = WWWOfManaged(self);
    // A result of 0 does not tell an unfinished download from a finished one without data.
    return download.IsDone() ? download.GetSize() : 0;
}

Texture2D* GetManagedWWWTexture(ScriptingObjectPtr self, bool markNonReadable)
{
    WWW& download = WWWOfManaged(self);
    if (RefusedAsCached(download))
        return nullptr;
    // Each call makes another texture, so a script that reads twice gets two objects. The texture
    // is reset and woken before any image goes into it.
    Texture2D* const texture = static_cast<Texture2D*>(Object::Produce(ClassID(Texture2D), 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    texture->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    if (!download.IsDone())
        LoadImageOrPlaceholderIntoTexture(*texture, nullptr, 0, false);
    else
        LoadDataInto(download, *texture, false, markNonReadable);
    return texture;
}

void LoadManagedWWWImageIntoTexture(ScriptingObjectPtr self, const ScriptingObjectArg<Texture2D>& texture)
{
    WWW& download = WWWOfManaged(self);
    if (RefusedAsCached(download) || !download.IsDone())
        return;
    // The texture is looked at only now, so a null one raises nothing while the download is
    // running or when it is a cached one.
    Texture2D& target = texture.GetOrThrow();
    const int format = target.GetTextureFormat();
    // Compression is asked for when the target's format, read before the load, is 10, 11 or 12;
    // format 13 passes false. With markNonReadable false, only the policy can hide the pixels.
    LoadDataInto(download, target, format >= 10 && format <= 12, false);
}

AudioClip* GetManagedWWWAudioClip(ScriptingObjectPtr self, bool threeD, bool stream, AudioKit::SoundType audioType)
{
    WWW& download = WWWOfManaged(self);
    IAudio* const audio = Seams::Get<IAudio>();
    // Without an audio interface the result is null and no refusal is logged. An unfinished
    // download is passed on, while GetManagedWWWOggVorbis gives null for it.
    if (audio == nullptr || RefusedAsCached(download))
        return nullptr;
    return audio->CreateAudioClipFromWWW(download, threeD, stream, audioType);
}

AudioClip* GetManagedWWWOggVorbis(ScriptingObjectPtr self)
{
    WWW& download = WWWOfManaged(self);
    IAudio* const audio = Seams::Get<IAudio>();
    if (audio == nullptr || RefusedAsCached(download) || !download.IsDone())
        return nullptr;
    return audio->CreateAudioClipOGGFromWWW(download);
}

// Loads nothing: once the download is done and the policy allows access, it only logs the URL.
void LoadManagedWWWTamsoWeb(ScriptingObjectPtr self)
{
    WWW& download = WWWOfManaged(self);
    if (!download.IsDone())
        return;
    RequireCrossDomainAccess(download);
    LogString(FormatString("Requested loading tamso web file %s. This will only be loaded in the web player.", download.GetUrl()).c_str());
}

ScriptingStringPtr GetURLForScripts(const ScriptingStringArg& url)
{
    WWWRequest request;
    request.url = url.c_str();
    WWW* const download = CreateWWW(request);
    if (download == nullptr)
        return CreateScriptingString("");
    if (!download->IsCrossDomainAllowed())
    {
        // The reference is held by a bare pointer, so it has to be dropped before the raise, which
        // does not come back here.
        download->Release();
        RaiseSecurityException("%s", kNoCrossDomainPolicy);
    }
    std::string text;
    // The text is copied out before Release, since the buffer belongs to the download. An
    // unfinished download, a null buffer or a size of 0 or less leaves it empty.
    if (download->IsDone() && download->GetData() != nullptr && download->GetSize() > 0)
        text.assign(reinterpret_cast<const char*>(download->GetData()), static_cast<size_t>(download->GetSize()));
    download->Release();
    return CreateScriptingStringFromStdString(text);
}
