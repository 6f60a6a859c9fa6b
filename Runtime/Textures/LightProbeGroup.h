#pragma once

#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"

// Marks a game object as a group of light probes; in the running game it holds nothing beyond
// the behaviour's state and joins no manager.
class LightProbeGroup : public Behaviour
{
    TAMSO_OBJECT_CLASS(LightProbeGroup, Behaviour)
    DECLARE_OBJECT_SERIALIZE()

public:
    LightProbeGroup(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    void AddToManager() override {}
    void RemoveFromManager() override {}
};
