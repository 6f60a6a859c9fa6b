/*
 * Carries a portal's open flag to its gate in the renderer scene's occlusion data. Loading,
 * SetOpen and SetPortalIndex all push IsOpen() through ApplyState, and they do so only while an
 * index is bound; -1 means unbound.
 */
#include "Runtime/Camera/Culling/OcclusionPortal.h"

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Camera/Culling/RendererScene.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Serialize/Transfer/SettingsMetaFlags.h"
#include "Runtime/Serialize/TransferFunctions.h"

OcclusionPortal::OcclusionPortal(MemLabelId label, ObjectCreationMode mode) : Component(label, mode)
{
}

template<class TransferFunction>
void OcclusionPortal::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Open, "m_Open");
    // m_Open comes first in the stream, so the padding has to sit here, before the vectors.
    transfer.Align();
    transfer.Transfer(m_Center, "m_Center", kMetaFlagCompactVector);
    transfer.Transfer(m_Size, "m_Size", kMetaFlagCompactVector);
}

IMPLEMENT_OBJECT_SERIALIZE(OcclusionPortal)

void OcclusionPortal::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    if (m_PortalIndex != -1)
        ApplyState(IsOpen());
}

void OcclusionPortal::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    // Passes true instead of IsOpen(), which would still give m_Open if the game object is active
    // at this point.
    if (m_PortalIndex != -1)
        ApplyState(true);
}

bool OcclusionPortal::IsOpen() const
{
    const Tamso::GameObject* const gameObject = GetGameObject();
    if (gameObject == nullptr || !gameObject->IsActive())
        return true;
    return m_Open;
}

void OcclusionPortal::SetOpen(bool open)
{
    m_Open = open;
    // On an inactive game object m_Open changes but the gate stays open, because IsOpen() decides
    // what is sent.
    if (m_PortalIndex != -1)
        ApplyState(IsOpen());
}

void OcclusionPortal::SetPortalIndex(int index)
{
    m_PortalIndex = index;
    if (m_PortalIndex != -1)
        ApplyState(IsOpen());
}

void OcclusionPortal::ApplyState(bool open) const
{
    if (RendererScene* const scene = GetRendererScenePtr())
        scene->SetPortalOpen(m_PortalIndex, open);
}

void RegisterOcclusionPortalClass()
{
    RegisterClassImplementation<OcclusionPortal>();
}
