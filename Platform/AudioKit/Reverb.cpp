/*
 * Stores the settings of one reverb zone and reads them back under the system's lock, so that
 * other holders of the lock never see a half-written change. Arguments are checked before the lock
 * is taken, and a rejected call changes nothing.
 */
#include "Platform/AudioKit/Reverb.h"

#include <cmath>

#include "Platform/AudioKit/System.h"

namespace AudioKit
{
Result Reverb::Release()
{
    const KitLockGuard guard(m_System->m_Lock);
    // Nothing of this object is used after this call; the guard refers to the system's lock, not
    // to the zone.
    m_System->ReleaseReverb(this);
    return kResultOK;
}

Result Reverb::Set3DAttributes(const Vector* position, float minDistance, float maxDistance)
{
    // The negated comparisons also reject NaN. A finite maximum bounds the minimum too, and equal
    // distances such as 5 and 5 pass.
    if (!(minDistance >= 0.0F) || !(maxDistance >= minDistance) || !std::isfinite(maxDistance))
        return kResultInvalidParam;
    if (position != nullptr && !(std::isfinite(position->x) && std::isfinite(position->y) && std::isfinite(position->z)))
        return kResultInvalidParam;
    const KitLockGuard guard(m_System->m_Lock);
    // A null position keeps the stored one, so the distances can change alone.
    if (position != nullptr)
        m_Position = *position;
    m_MinDistance = minDistance;
    m_MaxDistance = maxDistance;
    return kResultOK;
}

Result Reverb::Get3DAttributes(Vector* position, float* minDistance, float* maxDistance) const
{
    const KitLockGuard guard(m_System->m_Lock);
    if (position != nullptr)
        *position = m_Position;
    if (minDistance != nullptr)
        *minDistance = m_MinDistance;
    if (maxDistance != nullptr)
        *maxDistance = m_MaxDistance;
    return kResultOK;
}

Result Reverb::SetProperties(const ReverbProperties& properties)
{
    const KitLockGuard guard(m_System->m_Lock);
    m_Properties = properties;
    return kResultOK;
}

Result Reverb::GetProperties(ReverbProperties* properties) const
{
    if (properties == nullptr)
        return kResultInvalidParam;
    const KitLockGuard guard(m_System->m_Lock);
    *properties = m_Properties;
    return kResultOK;
}

Result Reverb::SetActive(bool active)
{
    const KitLockGuard guard(m_System->m_Lock);
    m_Active = active;
    return kResultOK;
}

Result Reverb::GetActive(bool* active) const
{
    if (active == nullptr)
        return kResultInvalidParam;
    const KitLockGuard guard(m_System->m_Lock);
    *active = m_Active;
    return kResultOK;
}

Result Reverb::SetUserData(void* userData)
{
    const KitLockGuard guard(m_System->m_Lock);
    m_UserData = userData;
    return kResultOK;
}

Result Reverb::GetUserData(void** userData) const
{
    if (userData == nullptr)
        return kResultInvalidParam;
    const KitLockGuard guard(m_System->m_Lock);
    *userData = m_UserData;
    return kResultOK;
}
}
