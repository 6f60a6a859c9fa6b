/*
 * Stores and serializes a box and its view-volume flag; nothing here acts on the values.
 */
#include "Runtime/Camera/Culling/OcclusionArea.h"

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Serialize/Transfer/SettingsMetaFlags.h"
#include "Runtime/Serialize/TransferFunctions.h"

OcclusionArea::OcclusionArea(MemLabelId label, ObjectCreationMode mode) : Component(label, mode)
{
}

// The member initializers leave m_Size at zero, so a new area has its unit size only after Reset
// or after loading stored values.
void OcclusionArea::Reset()
{
    Super::Reset();
    m_Size = Vector3f(1.0f, 1.0f, 1.0f);
    m_Center = Vector3f(0.0f, 0.0f, 0.0f);
    m_IsViewVolume = true;
}

template<class TransferFunction>
void OcclusionArea::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Size, "m_Size", kMetaFlagCompactVector);
    transfer.Transfer(m_Center, "m_Center", kMetaFlagCompactVector);
    transfer.Transfer(m_IsViewVolume, "m_IsViewVolume");
    // Pads after the single bool, so that whatever follows starts aligned.
    transfer.Align();
}

IMPLEMENT_OBJECT_SERIALIZE(OcclusionArea)

void RegisterOcclusionAreaClass()
{
    RegisterClassImplementation<OcclusionArea>();
}
