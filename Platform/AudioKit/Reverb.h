#pragma once

#include "Platform/AudioKit/AudioKitTypes.h"

namespace AudioKit
{
// A spherical zone of room reverberation: full inside its minimum distance, fading out to its
// maximum. The system blends the active zones around the listener into one reverb that the
// 3D channels send to.
class Reverb
{
public:
    Result Release();
    Result Set3DAttributes(const Vector* position, float minDistance, float maxDistance);
    Result Get3DAttributes(Vector* position, float* minDistance, float* maxDistance) const;
    Result SetProperties(const ReverbProperties& properties);
    Result GetProperties(ReverbProperties* properties) const;
    Result SetActive(bool active);
    Result GetActive(bool* active) const;
    Result SetUserData(void* userData);
    Result GetUserData(void** userData) const;

private:
    template<class T, class... Args>
    friend T* KitNew(Args&&... args);
    friend struct KitDeleter;
    friend class System;
    friend class Mixer;

    explicit Reverb(System* system) : m_System(system) {}
    ~Reverb() = default;
    Reverb(const Reverb&) = delete;
    Reverb& operator=(const Reverb&) = delete;

    System* m_System;
    Vector m_Position;
    float m_MinDistance = 0.0F;
    float m_MaxDistance = 0.0F;
    ReverbProperties m_Properties;
    bool m_Active = true;
    void* m_UserData = nullptr;
};
}
