/*
 * Connects lens flare components and flare cameras to the process-wide flare manager. A LensFlare
 * takes a handle in AddToManager, and its setters, transform changes and later awakes push its
 * complete state through UpdateFlare, which does nothing while the handle is -1. A FlareLayer
 * registers the camera on its own game object, giving it the brightness list without which the
 * manager draws no flares for it.
 */
#include "Runtime/Camera/Effects/LensFlare.h"

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Effects/FlareManager.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/Transfer/SettingsMetaFlags.h"
#include "Runtime/Serialize/TransferFunctions.h"

LensFlare::LensFlare(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode)
{
}

void LensFlare::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnTransformChanged, &LensFlare::OnTransformChanged, kMessageParamInt);
}

void LensFlare::OnTransformChanged(Object* receiver, int, MessageData&)
{
    // No handle check is needed here, since UpdateFlare makes it.
    static_cast<LensFlare*>(receiver)->UpdateFlare();
}

template<class TransferFunction>
void LensFlare::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Flare, "m_Flare", kMetaFlagEditableSetting);
    transfer.Transfer(m_Color, "m_Color", kMetaFlagEditableSetting);
    transfer.Transfer(m_Brightness, "m_Brightness");
    transfer.Transfer(m_FadeSpeed, "m_FadeSpeed");
    transfer.Transfer(m_IgnoreLayers, "m_IgnoreLayers");
    transfer.Transfer(m_Directional, "m_Directional");
    // The bool before it takes less than a full alignment unit, so the data that follows needs the
    // padding.
    transfer.Align();
}

IMPLEMENT_OBJECT_SERIALIZE(LensFlare)

void LensFlare::Reset()
{
    Super::Reset();
    m_Color = ColorRGBAf(1.0f, 1.0f, 1.0f, 0.0f);
    m_Brightness = 1.0f;
    m_FadeSpeed = 3.0f;
    // Binary 110: layers 1 and 2 don't hide the flare.
    m_IgnoreLayers.m_Bits = 6;
    m_Directional = false;
}

void LensFlare::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    // After a load from disk the state is pushed by AddToManager instead.
    if ((awakeMode & kDidLoadFromDisk) == 0)
        UpdateFlare();
}

void LensFlare::AddToManager()
{
    m_Handle = FlareManager::Get().AddFlare();
    UpdateFlare();
}

void LensFlare::RemoveFromManager()
{
    // Handles are indices starting at 0, so -1 stands for not registered. Resetting it below keeps
    // a second call from deleting a slot that another source may have taken since.
    if (m_Handle == -1)
        return;
    FlareManager::Get().DeleteFlare(m_Handle);
    m_Handle = -1;
}

void LensFlare::SetFlare(Flare* flare)
{
    m_Flare = flare;
    UpdateFlare();
}

void LensFlare::SetColor(const ColorRGBAf& color)
{
    m_Color = color;
    UpdateFlare();
}

void LensFlare::SetBrightness(float brightness)
{
    m_Brightness = brightness;
    UpdateFlare();
}

void LensFlare::SetFadeSpeed(float speed)
{
    m_FadeSpeed = speed;
    UpdateFlare();
}

void LensFlare::SetIgnoreLayers(uint32_t layers)
{
    m_IgnoreLayers.m_Bits = layers;
    UpdateFlare();
}

void LensFlare::SetDirectional(bool directional)
{
    m_Directional = directional;
    UpdateFlare();
}

void LensFlare::UpdateFlare()
{
    const Tamso::GameObject* const gameObject = GetGameObject();
    if (m_Handle == -1 || gameObject == nullptr)
        return;
    const Transform& transform = *gameObject->GetTransform();
    // The manager takes one vector for both kinds: the world forward axis of a directional flare,
    // or the position of any other.
    const Vector3f position = m_Directional ? transform.TransformDirection(Vector3f(0.0f, 0.0f, 1.0f)) : transform.GetPosition();
    const uint32_t layer = gameObject->GetLayer();
    // Layer 3 gives the mask 8. A layer of 32 or more gives 0 instead of an invalid shift, and the
    // manager then leaves the flare's brightness as it is.
    FlareManager::Get().UpdateFlare(m_Handle, m_Flare, position, m_Directional, m_Brightness, m_Color, m_FadeSpeed,
                                    layer < 32 ? 1u << layer : 0u, m_IgnoreLayers.m_Bits);
}

void FlareLayer::AddToManager()
{
    // Without a camera on the same game object the layer has no effect.
    if (const Camera* const camera = static_cast<const Camera*>(GetGameObject()->QueryComponentExactType(ClassID(Camera))))
        FlareManager::Get().AddCamera(*camera);
}

void FlareLayer::RemoveFromManager()
{
    if (const Camera* const camera = static_cast<const Camera*>(GetGameObject()->QueryComponentExactType(ClassID(Camera))))
        FlareManager::Get().RemoveCamera(*camera);
}

void RegisterLensFlareClasses()
{
    RegisterClassImplementation<LensFlare>(&LensFlare::InitializeClass);
    RegisterClassImplementation<FlareLayer>();
}
