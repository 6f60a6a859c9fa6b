#pragma once

#include "Runtime/Scene/Component.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"

// A component without fields or behaviour of its own, kept so that data holding it loads.
class Pipeline : public Tamso::Component
{
    TAMSO_OBJECT_CLASS(Pipeline, Tamso::Component)
    DECLARE_OBJECT_SERIALIZE()

public:
    Pipeline(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}
};

void RegisterPipelineClass();
