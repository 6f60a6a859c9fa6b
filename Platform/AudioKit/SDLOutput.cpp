/*
 * Plays the mix through an SDL2 audio device that calls back for its samples. Start opens the
 * device with Feed as the callback, and Feed asks the MixSource for as many frames as SDL's buffer
 * holds. m_Source and m_Format are shared with SDL's audio thread, so both are set before the
 * device opens, and Stop clears m_Source only after closing it. m_Device is 0 while no device is
 * open, which is what Stop and SelectDriver test.
 */
#include "Platform/AudioKit/SDLOutput.h"

#include <SDL.h>
#include <cstdio>

#include "Platform/AudioKit/KitMemory.h"
#include "Platform/AudioKit/PlatformAudio.h"

namespace AudioKit
{
namespace
{
class SDLOutput final : public Output
{
public:
    SDLOutput() : m_AudioReady(SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {}
    ~SDLOutput() override
    {
        Stop();
        // SDL counts the initialisations of a subsystem, so only one that succeeded is undone, and
        // only after Stop has closed the device.
        if (m_AudioReady)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    SDLOutput(const SDLOutput&) = delete;
    SDLOutput& operator=(const SDLOutput&) = delete;

    OutputType GetType() const override { return kOutputSDL; }

    int GetDriverCount() const override
    {
        if (!m_AudioReady)
            return 0;
        const int listed = SDL_GetNumAudioDevices(0);
        // SDL returns -1 when it cannot list the devices; the default device still counts then, so
        // -1 gives 1 and three listed devices give 4.
        return 1 + (listed > 0 ? listed : 0);
    }

    Result GetDriverName(int driver, char* name, int length) const override
    {
        if (driver < 0 || driver >= GetDriverCount())
            return kResultInvalidParam;
        // Driver 0 stands before SDL's list, so driver 1 is SDL's device 0.
        const char* text = driver == 0 ? "Default device" : SDL_GetAudioDeviceName(driver - 1, 0);
        if (name != nullptr && length > 0)
            std::snprintf(name, static_cast<size_t>(length), "%s", text != nullptr ? text : "");
        return kResultOK;
    }

    Result GetDriverCaps(int driver, uint32_t* caps, int* minFrequency, int* maxFrequency, SpeakerMode* speakerMode) const override
    {
        if (driver < 0 || driver >= GetDriverCount())
            return kResultInvalidParam;
        if (caps != nullptr)
            *caps = kCapsPCM8 | kCapsPCM16 | kCapsPCM32 | kCapsFloat | kCapsMultichannel;
        if (minFrequency != nullptr)
            *minFrequency = 8000;
        if (maxFrequency != nullptr)
            *maxFrequency = 96000;
        if (speakerMode != nullptr)
            *speakerMode = static_cast<SpeakerMode>(GetPlatformAudio().driverSpeakerMode);
        return kResultOK;
    }

    bool AcceptsSpeakerMode(SpeakerMode mode) const override
    {
        // The range is checked before the shift, which is undefined for a negative or too large
        // count.
        return mode >= 0 && mode < kSpeakerModeCount && (GetPlatformAudio().supportedSpeakerModes & (1U << mode)) != 0;
    }

    Result SelectDriver(int driver) override
    {
        if (driver < 0 || driver >= GetDriverCount())
            return kResultInvalidParam;
        if (m_Device == 0)
            return kResultOK;
        // Stop clears m_Source, so the pointer is kept here for the restart.
        MixSource* source = m_Source;
        Stop();
        return Start(driver, m_Format, *source);
    }

    Result Start(int driver, const OutputFormat& format, MixSource& source) override
    {
        if (!m_AudioReady || driver < 0 || driver >= GetDriverCount())
            return kResultOutputInit;
        SDL_AudioSpec wanted = {};
        wanted.freq = format.rate;
        wanted.format = AUDIO_F32SYS;
        wanted.channels = static_cast<Uint8>(format.channels);
        wanted.samples = static_cast<Uint16>(format.blockLength);
        wanted.callback = &Feed;
        wanted.userdata = this;
        SDL_AudioSpec obtained = {};
        m_Source = &source;
        m_Format = format;
        // The last 0 allows SDL no change of format: it converts where the hardware differs, so
        // Feed can rely on floats and on the channel count in m_Format. The device opens paused.
        m_Device = SDL_OpenAudioDevice(driver == 0 ? nullptr : SDL_GetAudioDeviceName(driver - 1, 0), 0, &wanted, &obtained, 0);
        if (m_Device == 0)
        {
            m_Source = nullptr;
            return kResultOutputInit;
        }
        SDL_PauseAudioDevice(m_Device, 0);
        return kResultOK;
    }

    void Stop() override
    {
        if (m_Device == 0)
            return;
        // SDL lets a running callback finish before this returns, so Feed cannot meet the null
        // m_Source set below.
        SDL_CloseAudioDevice(m_Device);
        m_Device = 0;
        m_Source = nullptr;
    }

    bool IsDeviceDriven() const override { return true; }
    void Write(const float*, unsigned int) override {}

private:
    static void SDLCALL Feed(void* self, Uint8* stream, int length)
    {
        SDLOutput& output = *static_cast<SDLOutput*>(self);
        // length is in bytes: 8192 bytes of stereo floats are 8192 / (4 * 2) = 1024 frames.
        const unsigned int frames = static_cast<unsigned int>(length) / (sizeof(float) * static_cast<unsigned int>(output.m_Format.channels));
        output.m_Source->MixForDevice(reinterpret_cast<float*>(stream), frames);
    }

    bool m_AudioReady;
    SDL_AudioDeviceID m_Device = 0;
    MixSource* m_Source = nullptr;
    OutputFormat m_Format;
};
}

KitPtr<Output> CreateSDLOutput()
{
    return KitPtr<Output>(KitNew<SDLOutput>());
}
}
