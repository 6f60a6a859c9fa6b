/*
 * Serializes a light probe group as its base class's state, adding no fields.
 */
#include "Runtime/Textures/LightProbeGroup.h"

#include "Runtime/Serialize/TransferFunctions.h"

template<class TransferFunction>
void LightProbeGroup::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

IMPLEMENT_OBJECT_SERIALIZE(LightProbeGroup)
