#pragma once

#include "Runtime/Scene/Behaviour.h"

// The common base of the audio components (class 180, abstract): a Behaviour with nothing of its
// own, so audio components start with the Behaviour defaults.
class AudioBehaviour : public Behaviour
{
    TAMSO_OBJECT_CLASS(AudioBehaviour, Behaviour)

public:
    AudioBehaviour(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode) {}
};

void RegisterAudioBehaviourClass();
