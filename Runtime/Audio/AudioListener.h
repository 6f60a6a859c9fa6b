#pragma once

#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/Audio/AudioEnums.h"
#include "Runtime/Audio/ListedAudioComponents.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"

// The ears of the scene (class 81): each update hands its game object's position, velocity and
// orientation to the kit's 3D listener, and it puts the filter units on its game object into the
// listener-effects group every source routed through the listener effects is mixed by. While
// several listeners are enabled the one registered last is heard. Main thread only.
class AudioListener final : public AudioBehaviour, public ListedAudioListener
{
    TAMSO_OBJECT_CLASS(AudioListener, AudioBehaviour)
    DECLARE_OBJECT_SERIALIZE()

public:
    AudioListener(MemLabelId label, ObjectCreationMode mode);
    ~AudioListener() override;

    // Registers the "OnDidAddComponent" handler that applies the filters again.
    static void InitializeClass();
    static void CleanupClass() {}

    void AddToManager() override;
    void RemoveFromManager() override;

    // Velocity-mode dispatch: the per-frame update sends in Dynamic mode, the fixed step in
    // Fixed mode; Auto is resolved once at the first of either.
    void Update() override;
    void FixedUpdate() override;

    const Vector3f& GetLastPosition() const override { return m_LastPosition; }
    void ApplyFilters() override;
    // The built-in filters on its game object release their units when the kit closes; script
    // filters clean up themselves.
    void Cleanup() override;

    AudioVelocityUpdateMode GetVelocityUpdateMode() const { return m_VelocityUpdateMode; }
    void SetVelocityUpdateMode(AudioVelocityUpdateMode mode) { m_VelocityUpdateMode = mode; }

private:
    void DoUpdate();

    Vector3f m_LastPosition = Vector3f::zero;
    AudioVelocityUpdateMode m_VelocityUpdateMode = kVelocityUpdateModeAuto;
};

void RegisterAudioListenerClass();
