/*
 * Checks how the audio module turns downloads into clips, and how the kit's file callbacks read a
 * download that is still arriving. The fixture registers the module, which installs it behind
 * IAudio, and its tests work through that interface and the clips it returns. TestDownload stands
 * in for the network: its bytes and progress are fixed when it is built, so an unfinished download
 * is simply one whose progress is below one. Downloads are reference counted and shared between
 * test and clip, so teardown deletes the clips, then releases the downloads, then clears the
 * interface.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "LogCapture.h"
#include "Platform/AudioKit/Sound.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioDownloadFiles.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/BaseClasses/ModuleRegistry.h"
#include "Runtime/BaseClasses/WWW.h"
#include "Runtime/Utilities/Seam.h"

using namespace AudioTest;

namespace
{
// A download with exactly the members the audio code reads: bytes so far, progress and URL.
class TestDownload final : public WWW
{
public:
    // The reference count starts at one and belongs to the test, which gives it back with Release.
    // The bytes are not altered after this, so pointers handed out stay valid for the object's
    // life.
    TestDownload(const char* url, std::vector<uint8_t> bytes, float progress) : m_Url(url), m_Bytes(std::move(bytes)), m_Progress(progress) {}

    // The complete view shows nothing until progress reaches one, while the partial view shows the
    // bytes at any progress. With 100 bytes at 0.25 this returns null and GetSize 0, but
    // GetPartialSize 100.
    const uint8_t* GetData() override { return m_Progress >= 1.0F ? m_Bytes.data() : nullptr; }
    const uint8_t* GetPartialData() override { return m_Bytes.data(); }
    int GetSize() override { return m_Progress >= 1.0F ? static_cast<int>(m_Bytes.size()) : 0; }
    int GetPartialSize() override { return static_cast<int>(m_Bytes.size()); }
    void LockPartialData() override
    {
        // The mutex is not recursive, so a thread that holds the lock must not lock again. The
        // count lets a test prove that the audio code took the lock at all.
        m_Mutex.lock();
        ++locks;
    }
    void UnlockPartialData() override { m_Mutex.unlock(); }
    float GetProgress() override { return m_Progress; }
    const char* GetUrl() override { return m_Url.c_str(); }
    double GetETA() override { return 0.0; }
    void Cancel() override {}
    float GetUploadProgress() override { return 0.0F; }
    const char* GetError() override { return nullptr; }
    bool IsDataComplete() override { return m_Progress >= 1.0F; }
    void BlockUntilDone() override {}
    int GetType() override { return 1; }
    bool IsDownloadDone() override { return m_Progress >= 1.0F; }

    int locks = 0;

private:
    std::string m_Url;
    std::vector<uint8_t> m_Bytes;
    float m_Progress;
    std::mutex m_Mutex;
};

// The module installed as the core's audio interface over a running audio manager.
class AudioModuleTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Registration also sets the IAudio seam, so the interface can be fetched only after this
        // call.
        RegisterAudioModule(m_Registry);
        m_Audio = Seams::Get<IAudio>();
        ASSERT_NE(m_Audio, nullptr);
    }
    void TearDown() override
    {
        // Clips go before downloads: a clip holds a reference to its download and detaches from it
        // when deleted.
        for (AudioClip* clip : m_Clips)
            DeleteObject(clip);
        for (TestDownload* download : m_Downloads)
            download->Release();
        // The seam outlives the fixture, so it is cleared here to keep this test's module from
        // reaching the next test.
        Seams::Set<IAudio>(nullptr);
    }
    TestDownload& Download(const char* url, std::vector<uint8_t> bytes, float progress = 1.0F)
    {
        // The fixture keeps the first reference. Callers get the object itself, not the vector
        // slot, so what they hold stays valid when the vector grows.
        m_Downloads.push_back(new TestDownload(url, std::move(bytes), progress));
        return *m_Downloads.back();
    }
    // Hands the clip to TearDown for deletion. Null passes through unlisted, so a creation call
    // can be wrapped directly and its result asserted afterwards.
    AudioClip* Keep(AudioClip* clip)
    {
        if (clip != nullptr)
            m_Clips.push_back(clip);
        return clip;
    }

    // Declared first, so the audio manager is built before the registry and destroyed after it.
    AudioManagerFixture m_Fixture;
    ModuleRegistry m_Registry;
    IAudio* m_Audio = nullptr;
    std::vector<AudioClip*> m_Clips;
    std::vector<TestDownload*> m_Downloads;
};

std::vector<uint8_t> Tone()
{
    // 4410 samples at 44100 Hz make a tenth of a second of mono sound; a later test checks the
    // clip against both numbers.
    return Wav16(std::vector<float>(4410, 0.25F), 1, 44100);
}
}

TEST_F(AudioModuleTest, RegistrationRecordsTheClassRegistrationAndInstallsTheModule)
{
    ASSERT_EQ(m_Registry.GetModuleCount(), 1);
    EXPECT_EQ(m_Registry.GetModule(0).registerClasses, &RegisterAudioClasses);
    EXPECT_NE(m_Registry.GetModule(0).registerInternalCalls, nullptr);
    EXPECT_NE(dynamic_cast<AudioModule*>(m_Audio), nullptr);
}

TEST_F(AudioModuleTest, OnlyWavIsAFormatThePlatformDownloads)
{
    EXPECT_FALSE(m_Audio->IsFormatSupportedByPlatform("ogg"));
    EXPECT_TRUE(m_Audio->IsFormatSupportedByPlatform("wav"));
    EXPECT_FALSE(m_Audio->IsFormatSupportedByPlatform("aiff"));
}

TEST_F(AudioModuleTest, ThePauseAndUpdateSlotsReachTheManager)
{
    m_Audio->SetPause(true);
    EXPECT_TRUE(m_Fixture.Manager().GetPause());
    m_Audio->SetPause(false);
    EXPECT_FALSE(m_Fixture.Manager().GetPause());
}

TEST_F(AudioModuleTest, AURLThatNamesNoTypeIsRefused)
{
    LogCapture log;
    // The bytes are a WAV, yet no clip comes back: with an unknown type passed in, the URL has to
    // name one, and this URL has no extension.
    EXPECT_EQ(m_Audio->CreateAudioClipFromWWW(Download("http://host/sound", Tone()), false, false, AudioKit::kSoundTypeUnknown), nullptr);
    EXPECT_TRUE(log.Contains("Unable to determine the audio type from the URL (http://host/sound) . Please specify the type.")) << log.Text();
}

TEST_F(AudioModuleTest, TrackerFilesPlayOnlyOnceFullyDownloaded)
{
    TestDownload& download = Download("http://host/song.it", Tone());
    LogCapture log;
    // The third argument asks for streaming. The refusal leaves the download usable, so the same
    // object gives a clip below when streaming is off.
    EXPECT_EQ(m_Audio->CreateAudioClipFromWWW(download, false, true, AudioKit::kSoundTypeUnknown), nullptr);
    EXPECT_TRUE(log.Contains("Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime but must be fully downloaded before they can play."))
        << log.Text();
    AudioClip* clip = Keep(m_Audio->CreateAudioClipFromWWW(download, false, false, AudioKit::kSoundTypeUnknown));
    ASSERT_NE(clip, nullptr);
    // The type follows the .it extension, although the bytes are a WAV.
    EXPECT_EQ(clip->GetType(), AudioClip::kTypeIT);
}

TEST_F(AudioModuleTest, VorbisIsNotStreamedFromADownload)
{
    LogCapture log;
    // The upper-case extension is still recognised. Progress is already one, so the refusal is
    // about streaming and not about missing data.
    EXPECT_EQ(m_Audio->CreateAudioClipFromWWW(Download("http://host/music.OGG", Tone()), false, true, AudioKit::kSoundTypeUnknown), nullptr);
    EXPECT_TRUE(log.Contains("Streaming of 'ogg' on this platform is not supported")) << log.Text();
}

TEST_F(AudioModuleTest, ACompleteWavDownloadBecomesAClipWithItsSoundAndHoldsTheDownload)
{
    TestDownload& download = Download("http://host/tone.WAV", Tone());
    AudioClip* clip = Keep(m_Audio->CreateAudioClipFromWWW(download, true, false, AudioKit::kSoundTypeUnknown));
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->Is3D());
    EXPECT_EQ(clip->GetType(), AudioClip::kTypeWAV);
    ASSERT_NE(clip->GetSound(), nullptr);
    EXPECT_EQ(clip->GetFrequency(), 44100);
    EXPECT_EQ(clip->GetSampleCount(), 4410U);
    // One reference is the test's and one the clip's; deleting the clip below must give back its
    // own.
    EXPECT_EQ(download.GetRefCount(), 2);
    EXPECT_EQ(download.GetAudioClip(), clip);
    EXPECT_GT(download.locks, 0);
    DeleteObject(clip);
    // The clip was deleted by hand, so the list is emptied to keep TearDown from deleting it
    // twice.
    m_Clips.clear();
    EXPECT_EQ(download.GetRefCount(), 1);
    EXPECT_EQ(download.GetAudioClip(), nullptr);
}

TEST_F(AudioModuleTest, AVorbisClipFromADownloadIsNamedAfterTheURLsLastComponent)
{
    const std::vector<uint8_t> wav = Tone();
    AudioClip* clip = Keep(m_Audio->CreateAudioClipOGGFromWWW(Download("http://host/music/theme.ogg", wav)));
    ASSERT_NE(clip, nullptr);
    EXPECT_STREQ(clip->GetName(), "theme.ogg");
    EXPECT_EQ(clip->GetType(), AudioClip::kTypeOggVorbis);
    EXPECT_EQ(clip->GetFormat(), 2);
    EXPECT_FALSE(clip->Is3D());
    // Unfinished downloads give no clip.
    EXPECT_EQ(m_Audio->CreateAudioClipOGGFromWWW(Download("http://host/half.ogg", wav, 0.5F)), nullptr);
}

TEST(AudioDownloadFiles, TheFourCallbacksAnswerAsTheKitExpects)
{
    unsigned int size = 0;
    void* handle = nullptr;
    // The last argument is the download that the callbacks work on; without one, Open refuses.
    EXPECT_EQ(AudioDownloadFiles::Open("", &size, &handle, nullptr), AudioKit::kResultInvalidParam);

    // Bytes but no progress yet: not ready, no division.
    TestDownload* early = new TestDownload("http://host/a.wav", std::vector<uint8_t>(100, 1), 0.0F);
    EXPECT_EQ(AudioDownloadFiles::Open("", &size, &handle, early), AudioKit::kResultNotReady);
    early->Release();
    // The reverse case: some progress but no bytes, which gives no size to estimate from.
    TestDownload* none = new TestDownload("http://host/a.wav", {}, 0.5F);
    EXPECT_EQ(AudioDownloadFiles::Open("", &size, &handle, none), AudioKit::kResultNotReady);
    none->Release();

    TestDownload* half = new TestDownload("http://host/a.wav", std::vector<uint8_t>(100, 7), 0.25F);
    ASSERT_EQ(AudioDownloadFiles::Open("", &size, &handle, half), AudioKit::kResultOK);
    // The total is estimated from what has arrived: 100 bytes / 0.25 progress = 400.
    EXPECT_EQ(size, 400U);
    uint8_t buffer[64] = {};
    unsigned int read = 0;
    EXPECT_EQ(AudioDownloadFiles::Read(handle, buffer, 64, &read, half), AudioKit::kResultOK);
    EXPECT_EQ(read, 64U);
    EXPECT_EQ(buffer[63], 7);
    // After the first 64 of 100 bytes only 36 are left. The short read delivers them and reports
    // end of data, although the estimated file is longer.
    EXPECT_EQ(AudioDownloadFiles::Read(handle, buffer, 64, &read, half), AudioKit::kResultFileEndOfData);
    EXPECT_EQ(read, 36U);
    // Seeking is bounded by the estimated 400 and not by the 100 bytes present, so 401 fails and
    // 300 succeeds.
    EXPECT_EQ(AudioDownloadFiles::Seek(handle, 401, half), AudioKit::kResultFileCouldNotSeek);
    EXPECT_EQ(AudioDownloadFiles::Seek(handle, 300, half), AudioKit::kResultOK);
    // Position 300 lies past the bytes that have arrived, so nothing is read and the answer is
    // "not ready" instead of end of data.
    EXPECT_EQ(AudioDownloadFiles::Read(handle, buffer, 64, &read, half), AudioKit::kResultNotReady);
    EXPECT_EQ(read, 0U);
    EXPECT_EQ(AudioDownloadFiles::Close(handle, half), AudioKit::kResultOK);
    half->Release();
}

TEST_F(AudioModuleTest, AClipOfADownloadThatHasNotComeFarIsNotReadyAndSaysNothing)
{
    std::vector<uint8_t> start = Tone();
    // A WAV header takes at least 44 bytes, so 20 are too few to make a sound from.
    start.resize(20);
    TestDownload& download = Download("http://host/tone.wav", start, 0.1F);
    AudioClip* clip = Keep(m_Audio->CreateAudioClipFromWWW(download, false, true, AudioKit::kSoundTypeUnknown));
    ASSERT_NE(clip, nullptr);
    // Capture starts after the clip is made, so only what ReadyToPlay logs is counted.
    LogCapture log;
    EXPECT_FALSE(clip->ReadyToPlay());
    EXPECT_EQ(log.Text(), "");
}

// A download played while it arrives is read again from its start for every play: each channel
// gets a sound made anew, and the sound of the play before is released, which ends its channel.
TEST_F(AudioModuleTest, ARealtimeDownloadMakesItsSoundAgainForEveryPlay)
{
    // The whole tone is there but progress says half, so the download counts as still arriving
    // while holding enough to play.
    TestDownload& download = Download("http://host/tone.wav", Tone(), 0.5F);
    AudioClip* clip = Keep(m_Audio->CreateAudioClipFromWWW(download, false, true, AudioKit::kSoundTypeUnknown));
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->IsRealtimeDownload());
    EXPECT_TRUE(clip->ReadyToPlay());
    ASSERT_NE(clip->GetSound(), nullptr);
    EXPECT_TRUE(clip->IsFMODStream());
    EXPECT_EQ(clip->GetStreamSlotCount(), 0U);
    AudioKit::Channel first = clip->CreateChannel();
    ASSERT_FALSE(first.IsNull());
    bool paused = false;
    ASSERT_EQ(first.GetPaused(&paused), AudioKit::kResultOK);
    // A new channel comes back paused, so it stays silent until the caller lets it run.
    EXPECT_TRUE(paused);
    AudioKit::Channel second = clip->CreateChannel();
    ASSERT_FALSE(second.IsNull());
    // Making the second channel released the sound under the first, so the first handle no longer
    // answers.
    EXPECT_NE(first.GetPaused(&paused), AudioKit::kResultOK);
    AudioKit::Sound* playing = nullptr;
    ASSERT_EQ(second.GetCurrentSound(&playing), AudioKit::kResultOK);
    // The clip's current sound is the one made for the latest play.
    EXPECT_EQ(playing, clip->GetSound());
    EXPECT_EQ(clip->GetStreamSlotCount(), 0U);
}
