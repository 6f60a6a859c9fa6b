#pragma once

#include <cstdint>

#include "Platform/AudioKit/AudioKitTypes.h"
#include "Runtime/BaseClasses/ScriptingTypes.h"
#include "Runtime/BaseClasses/WWW.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"

class AssetBundle;
class AudioClip;
class Texture2D;

// Hand-written bodies of the internal calls of Bindings/Web/WWW.bindings. The managed WWW keeps the
// native download in its first field (zero once destroyed); each managed object holds one
// reference. Calls on a destroyed WWW raise the null-reference exception "(null)". Main thread.

// The (URL, version, CRC) constructor: a cached download.
void ConstructCachedWWW(ScriptingObjectPtr self, const ScriptingStringArg& url, int version, uint32_t crc);
// A plain download through the transport (CreateWWW): null post data has length -1 (a GET); the
// header array holds name, value pairs (a trailing name is ignored, a later name replaces an
// earlier one; a name holding ':' or a line break, or a value holding a line break, is refused
// with an error).
void InitManagedWWW(ScriptingObjectPtr self, const ScriptingStringArg& url, const ScriptingArrayArg<uint8_t>& postData,
                    const ScriptingStringArrayArg& headers);
// Drops the native pointer, cancels the download when asked, and releases the reference.
void DestroyManagedWWW(ScriptingObjectPtr self, bool cancel);
// Takes the native pointer of a finalized WWW and hands its reference to the main thread.
void ReleaseManagedWWWFromFinalizer(ScriptingObjectPtr self);
WWW& WWWOfManaged(ScriptingObjectPtr self);

AssetBundle* GetManagedWWWAssetBundle(ScriptingObjectPtr self);
// Null while there is no error.
ScriptingStringPtr GetManagedWWWError(ScriptingObjectPtr self);
// The data of a plain download (an empty array before it is done); a cached download refuses
// ("WWWCached data can only be accessed using the assetBundle property!") and gives null, as the
// texture, clip and Ogg Vorbis results below do.
ScriptingArrayPtr GetManagedWWWBytes(ScriptingObjectPtr self);
int GetManagedWWWSize(ScriptingObjectPtr self);
Texture2D* GetManagedWWWTexture(ScriptingObjectPtr self, bool markNonReadable);
// A null texture raises the null-reference exception.
void LoadManagedWWWImageIntoTexture(ScriptingObjectPtr self, const ScriptingObjectArg<Texture2D>& texture);
AudioClip* GetManagedWWWAudioClip(ScriptingObjectPtr self, bool threeD, bool stream, AudioKit::SoundType audioType);
AudioClip* GetManagedWWWOggVorbis(ScriptingObjectPtr self);
void LoadManagedWWWTamsoWeb(ScriptingObjectPtr self);
ScriptingStringPtr GetURLForScripts(const ScriptingStringArg& url);
