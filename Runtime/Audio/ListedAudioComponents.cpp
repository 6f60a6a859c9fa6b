#include "Runtime/Audio/ListedAudioComponents.h"

namespace
{
constexpr uintptr_t kOneShotTag = 1;
// The tag needs a free low bit in every record's address.
static_assert(alignof(OneShot) >= 2, "one-shot records must leave the low address bit free for the tag");
}

void* ChannelUserDataForSource(ListedAudioSource* source)
{
    return source;
}

void* ChannelUserDataForOneShot(OneShot* oneShot)
{
    return reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(oneShot) | kOneShotTag);
}

ListedAudioSource* GetSourceFromChannel(AudioKit::Channel channel)
{
    void* userData = nullptr;
    if (channel.IsNull() || channel.GetUserData(&userData) != AudioKit::kResultOK || userData == nullptr)
        return nullptr;
    const uintptr_t value = reinterpret_cast<uintptr_t>(userData);
    if ((value & kOneShotTag) != 0)
        return reinterpret_cast<OneShot*>(value & ~kOneShotTag)->source;
    return static_cast<ListedAudioSource*>(userData);
}
