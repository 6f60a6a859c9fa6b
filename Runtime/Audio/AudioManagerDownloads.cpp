/*
 * Makes a kit sound from the bytes of a download that may still be arriving. CreateSoundFromWWW
 * gives the kit file hooks and passes the WWW as user data; Open turns that into a cursor, Read
 * and Seek move the cursor, and Close frees it. The cursor holds a plain pointer, so the download
 * must outlive every open handle. No hook waits for more bytes: each answers from what has been
 * received so far.
 */
#include <cstring>

#include "Platform/AudioKit/Sound.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioDownloadFiles.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/WWW.h"

namespace
{
constexpr unsigned int kDownloadDecodeBuffer = 16384;

struct DownloadCursor
{
    WWW* download;
    unsigned int position;
    // Estimated once in Open and not refreshed as more bytes arrive; Seek uses it as its upper
    // limit.
    unsigned int expectedSize;
};
}

namespace AudioDownloadFiles
{
AudioKit::Result Open(const char*, unsigned int* fileSize, void** handle, void* userData)
{
    WWW* download = static_cast<WWW*>(userData);
    if (download == nullptr)
        return AudioKit::kResultInvalidParam;
    int received = 0;
    float progress = 0.0F;
    {
        // Size and progress are read under one lock so that they describe the same moment.
        const WWWPartialDataLock lock(*download);
        received = download->GetPartialSize();
        progress = download->GetProgress();
    }
    // Without bytes, or without progress to tell the whole size from, the data is not ready.
    if (received <= 0 || !(progress > 0.0F))
        return AudioKit::kResultNotReady;
    // The whole size is estimated from the share received: 50000 bytes at progress 0.25 give
    // 200000. Larger estimates stop at 0xffffffff, since converting them to 32 bits would be
    // undefined.
    const double expected = static_cast<double>(received) / progress;
    *fileSize = expected >= 4294967295.0 ? 0xffffffffU : static_cast<unsigned int>(expected);
    *handle = TAMSO_NEW(DownloadCursor, kMemAudio){download, 0, *fileSize};
    return AudioKit::kResultOK;
}

AudioKit::Result Close(void* handle, void*)
{
    DownloadCursor* cursor = static_cast<DownloadCursor*>(handle);
    TAMSO_DELETE(cursor, kMemAudio);
    return AudioKit::kResultOK;
}

AudioKit::Result Read(void* handle, void* buffer, unsigned int size, unsigned int* bytesRead, void*)
{
    DownloadCursor& cursor = *static_cast<DownloadCursor*>(handle);
    const WWWPartialDataLock lock(*cursor.download);
    const int received = cursor.download->GetPartialSize();
    const unsigned int available = received > 0 ? static_cast<unsigned int>(received) : 0U;
    *bytesRead = 0;
    // A seek may have moved past the received bytes. Leaving here also keeps the unsigned
    // subtraction below from wrapping.
    if (cursor.position > available)
        return AudioKit::kResultNotReady;
    // With 1500 bytes received, position 1000 and a request for 2048, 500 bytes are copied, the
    // position becomes 1500 and the result is end of data.
    const unsigned int count = available - cursor.position < size ? available - cursor.position : size;
    if (count > 0)
        std::memcpy(buffer, cursor.download->GetPartialData() + cursor.position, count);
    cursor.position += count;
    *bytesRead = count;
    return count < size ? AudioKit::kResultFileEndOfData : AudioKit::kResultOK;
}

AudioKit::Result Seek(void* handle, unsigned int position, void*)
{
    DownloadCursor& cursor = *static_cast<DownloadCursor*>(handle);
    const AudioClip* clip = cursor.download->GetAudioClip();
    // A target equal to the expected size is still accepted, and so is one whose bytes have not
    // arrived; Read then answers not ready.
    if ((clip != nullptr && clip->IsRealtimeDownload()) || position > cursor.expectedSize)
        return AudioKit::kResultFileCouldNotSeek;
    cursor.position = position;
    return AudioKit::kResultOK;
}
}

AudioKit::Sound* AudioManager::CreateSoundFromWWW(WWW& download, const DownloadSoundDesc& desc)
{
    if (m_System == nullptr)
        return nullptr;
    const AudioKit::SoundType type = desc.type;
    AudioKit::CreateSoundInfo info;
    info.size = kCreateSoundInfoSize;
    info.format = desc.format;
    info.defaultFrequency = desc.frequency;
    info.channels = desc.channels;
    info.decodeBufferSize = kDownloadDecodeBuffer;
    info.suggestedSoundType = type;
    info.userData = &download;
    info.fileOpen = &AudioDownloadFiles::Open;
    info.fileClose = &AudioDownloadFiles::Close;
    info.fileRead = &AudioDownloadFiles::Read;
    info.fileSeek = &AudioDownloadFiles::Seek;

    AudioKit::Mode mode = AudioKit::kMode3DCustomRolloff | AudioKit::kModeLoopNormal;
    if (type == AudioKit::kSoundTypeRaw)
        mode |= AudioKit::kModeOpenRaw;
    mode |= desc.threeD ? AudioKit::kMode3D | AudioKit::kModeSoftware : AudioKit::kMode2D | AudioKit::kModeSoftware;
    mode |= type == AudioKit::kSoundTypeMPEG ? AudioKit::kModeMPEGSearch : AudioKit::kModeIgnoreTags;
    mode |= desc.realtimeStream ? AudioKit::kModeCreateStream : AudioKit::kModeCreateSample;

    AudioKit::Sound* sound = nullptr;
    // The URL serves only as a name here: Open ignores it and finds the download through the user
    // data.
    const AudioKit::Result result = m_System->CreateSound(download.GetUrl(), mode, &info, &sound);
    if (result != AudioKit::kResultOK)
    {
        // Kept for the caller to query; unlike CheckResult, this path logs nothing.
        m_LastErrorText = AudioKit::ErrorText(result);
        m_LastErrorCode = result;
        return nullptr;
    }
    sound->SetMode(AudioKit::kModeLoopOff);
    return sound;
}
