/*
 * Gives callers access to a sound's bytes, defaults, mode and sizes. Nearly all methods take the
 * lock of the owning System, not one of their own, because the System and its other classes work
 * on the same fields. Arguments that need no shared state are checked before locking. A sound is a
 * stream exactly when it holds a decoder; otherwise its frames lie in m_Data, and only then can
 * Lock hand them out.
 */
#include "Platform/AudioKit/Sound.h"

#include "Platform/AudioKit/Decoder.h"
#include "Platform/AudioKit/System.h"

namespace AudioKit
{
Sound::Sound(System* system) : m_System(system)
{
}

// Defined here because the header only declares Decoder, and destroying m_Decoder needs the full
// type.
Sound::~Sound() = default;

Result Sound::Release()
{
    const KitLockGuard guard(m_System->m_Lock);
    // The sound may be freed by this call, so no member may be used after it. The guard holds the
    // System's lock, which does not go away with the sound.
    m_System->ReleaseSound(this);
    return kResultOK;
}

Result Sound::Lock(unsigned int offset, unsigned int length, void** region1, void** region2, unsigned int* length1,
                   unsigned int* length2)
{
    // The second region is optional, but needed as soon as the range wraps. The outputs are
    // cleared first so that the failures below do not leave stale pointers.
    if (region1 == nullptr || length1 == nullptr)
        return kResultInvalidParam;
    *region1 = nullptr;
    *length1 = 0;
    if (region2 != nullptr)
        *region2 = nullptr;
    if (length2 != nullptr)
        *length2 = 0;
    const KitLockGuard guard(m_System->m_Lock);
    if (IsStream())
        return kResultBadCommand;
    const size_t size = m_Data.size();
    if (offset >= size || length == 0)
        return kResultInvalidParam;
    // Capped at one full turn, so the second region ends at offset at the latest and the two never
    // overlap.
    if (length > size)
        length = static_cast<unsigned int>(size);
    // With 1000 bytes, offset 900 and length 300, the first region is the last 100 bytes and the
    // second the first 200.
    const unsigned int first = static_cast<unsigned int>(size - offset) < length ? static_cast<unsigned int>(size - offset) : length;
    *region1 = m_Data.data() + offset;
    *length1 = first;
    if (first < length)
    {
        if (region2 == nullptr || length2 == nullptr)
            return kResultInvalidParam;
        *region2 = m_Data.data();
        *length2 = length - first;
    }
    m_Locked = true;
    return kResultOK;
}

Result Sound::Unlock(void* region1, void*, unsigned int, unsigned int)
{
    const KitLockGuard guard(m_System->m_Lock);
    if (!m_Locked || region1 == nullptr)
        return kResultInvalidParam;
    // The regions point straight into m_Data, so there is nothing to copy back and the lengths are
    // ignored.
    m_Locked = false;
    return kResultOK;
}

Result Sound::GetDefaults(float* frequency, int* priority) const
{
    const KitLockGuard guard(m_System->m_Lock);
    if (frequency != nullptr)
        *frequency = m_Frequency;
    if (priority != nullptr)
        *priority = m_Priority;
    return kResultOK;
}

Result Sound::SetDefaults(float frequency, int priority)
{
    // The negated test also refuses a NaN. Priorities run from 0 to 256 inclusive.
    if (!(frequency > 0.0F) || priority < 0 || priority > 256)
        return kResultInvalidParam;
    const KitLockGuard guard(m_System->m_Lock);
    m_Frequency = frequency;
    m_Priority = priority;
    return kResultOK;
}

Result Sound::GetLength(unsigned int* length, TimeUnit unit) const
{
    if (length == nullptr)
        return kResultInvalidParam;
    const KitLockGuard guard(m_System->m_Lock);
    switch (unit)
    {
    // Milliseconds follow the default frequency, so SetDefaults changes them: 88200 frames last
    // 2000 ms at 44100 Hz and 1000 ms at 88200 Hz. The frame and byte lengths stay the same.
    case kTimeUnitMilliseconds:
        *length = m_Frequency > 0.0F ? static_cast<unsigned int>(static_cast<double>(m_LengthFrames) * 1000.0 / m_Frequency) : 0;
        return kResultOK;
    case kTimeUnitPCM: *length = static_cast<unsigned int>(m_LengthFrames); return kResultOK;
    case kTimeUnitPCMBytes: *length = static_cast<unsigned int>(m_LengthFrames * FrameBytes()); return kResultOK;
    default: return kResultInvalidParam;
    }
}

Result Sound::GetFormat(SoundType* type, SoundFormat* format, int* channels, int* bits) const
{
    const KitLockGuard guard(m_System->m_Lock);
    if (type != nullptr)
        *type = m_Type;
    if (format != nullptr)
        *format = m_Format;
    if (channels != nullptr)
        *channels = m_Channels;
    if (bits != nullptr)
        *bits = BytesPerSample(m_Format) * 8;
    return kResultOK;
}

Result Sound::SetMode(Mode mode)
{
    const KitLockGuard guard(m_System->m_Lock);
    // The loop bits and the 2D/3D bits are two separate groups. A group is replaced as a whole if
    // the argument has a bit of it and is kept otherwise, so passing just a loop bit leaves 2D or
    // 3D as it was. Other bits are ignored.
    if ((mode & kModeLoopMask) != 0)
        m_Mode = (m_Mode & ~kModeLoopMask) | (mode & kModeLoopMask);
    if ((mode & (kMode2D | kMode3D)) != 0)
        m_Mode = (m_Mode & ~(kMode2D | kMode3D)) | (mode & (kMode2D | kMode3D));
    return kResultOK;
}

Result Sound::GetMode(Mode* mode) const
{
    if (mode == nullptr)
        return kResultInvalidParam;
    const KitLockGuard guard(m_System->m_Lock);
    *mode = m_Mode;
    return kResultOK;
}

Result Sound::SetUserData(void* userData)
{
    const KitLockGuard guard(m_System->m_Lock);
    m_UserData = userData;
    return kResultOK;
}

Result Sound::GetUserData(void** userData) const
{
    if (userData == nullptr)
        return kResultInvalidParam;
    const KitLockGuard guard(m_System->m_Lock);
    *userData = m_UserData;
    return kResultOK;
}

Result Sound::GetMemoryUsed(uint32_t memoryBits, unsigned int* bytes) const
{
    if (bytes == nullptr)
        return kResultInvalidParam;
    const KitLockGuard guard(m_System->m_Lock);
    size_t total = 0;
    if ((memoryBits & kMemoryNormal) != 0)
        total += sizeof(Sound) + m_Data.capacity();
    // The ring holds floats, so its capacity is scaled to bytes; m_Data is already in bytes.
    // Capacities are counted, not sizes, since they are what the heap has given.
    if ((memoryBits & kMemoryStreamDecode) != 0)
        total += m_Ring.frames.capacity() * sizeof(float);
    if ((memoryBits & kMemoryStreamFile) != 0 && m_Decoder != nullptr)
        total += m_SourceBytes + m_Decoder->MemoryUsed();
    *bytes = static_cast<unsigned int>(total);
    return kResultOK;
}

Result Sound::GetSystemObject(System** system) const
{
    // This getter and GetDecoderPolicy read their field without taking the system lock.
    if (system == nullptr)
        return kResultInvalidParam;
    *system = m_System;
    return kResultOK;
}

Result Sound::GetDecoderPolicy(int* policy) const
{
    if (policy == nullptr)
        return kResultInvalidParam;
    *policy = m_DecoderPolicy;
    return kResultOK;
}
}
