/*
 * Keeps one entry in the scene's halo manager in step with a halo component. AddToManager obtains
 * a handle, and from then on setters, transform changes and later awakes push the whole state
 * through UpdateHalo. Handle 0 means not registered, and those callers check it first.
 */
#include "Runtime/Camera/Effects/Halo.h"

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Camera/Effects/HaloManager.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/Transfer/SettingsMetaFlags.h"
#include "Runtime/Serialize/TransferFunctions.h"

Halo::Halo(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode)
{
}

void Halo::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnTransformChanged, &Halo::OnTransformChanged, kMessageParamInt);
}

void Halo::OnTransformChanged(Object* receiver, int, MessageData&)
{
    Halo& halo = static_cast<Halo&>(*receiver);
    if (halo.m_Handle != 0)
        halo.UpdateHalo();
}

template<class TransferFunction>
void Halo::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Color, "m_Color", kMetaFlagEditableSetting);
    transfer.Transfer(m_Size, "m_Size", kMetaFlagEditableSetting);
}

IMPLEMENT_OBJECT_SERIALIZE(Halo)

void Halo::Reset()
{
    Super::Reset();
    m_Color = ColorRGBA32(128, 128, 128, 255);
    m_Size = 5.0f;
}

void Halo::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    // After a load from disk nothing is pushed here; AddToManager does it once it has a handle.
    if ((awakeMode & kDidLoadFromDisk) == 0 && m_Handle != 0)
        UpdateHalo();
    // Prepares the shared material ahead of the first draw, if its shader can be found.
    HaloManager::GetMaterial();
}

void Halo::AddToManager()
{
    HaloManager* const manager = GetHaloManager();
    if (manager == nullptr)
        return;
    m_Handle = manager->AddHalo();
    UpdateHalo();
}

void Halo::RemoveFromManager()
{
    if (m_Handle == 0)
        return;
    if (HaloManager* const manager = GetHaloManager())
        manager->DeleteHalo(m_Handle);
    // Cleared even when the manager is already gone, so later changes don't push to a stale
    // handle.
    m_Handle = 0;
}

void Halo::SetColor(ColorRGBA32 color)
{
    m_Color = color;
    if (m_Handle != 0)
        UpdateHalo();
}

void Halo::SetSize(float size)
{
    m_Size = size;
    if (m_Handle != 0)
        UpdateHalo();
}

void Halo::UpdateHalo()
{
    HaloManager* const manager = GetHaloManager();
    const Tamso::GameObject* const gameObject = GetGameObject();
    if (manager == nullptr || gameObject == nullptr)
        return;
    const uint32_t layer = gameObject->GetLayer();
    // Layer 5 gives the mask 32. A layer of 32 or more would be an invalid shift; its mask 0
    // matches no camera, so the halo isn't drawn.
    manager->UpdateHalo(m_Handle, gameObject->GetTransform()->GetPosition(), m_Color, m_Size, layer < 32 ? 1u << layer : 0u);
}

void RegisterHaloClasses()
{
    RegisterClassImplementation<Halo>(&Halo::InitializeClass);
    RegisterClassImplementation<HaloLayer>();
    RegisterHaloManagerClass();
}
