#include "Runtime/Scene/Component.h"

#include "Runtime/Scene/GameObject.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace Tamso
{
Component::Component(MemLabelId label, ObjectCreationMode mode) : EditorExtension(label, mode)
{
}

template<class TransferFunction>
void Component::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if ((transfer.GetOptions() & kTransferCloning) == 0)
        transfer.Transfer(m_GameObject, "m_GameObject", kHierarchyReferenceFlags);
}

IMPLEMENT_OBJECT_SERIALIZE(Component)

GameObject* Component::ResolveGameObject() const
{
    return m_GameObject.GetObject();
}

int Component::GetGameObjectInstanceID() const
{
    return m_GameObject.GetInstanceID();
}

void Component::SetGameObjectInternal(GameObject* gameObject)
{
    m_GameObject = TaggedPPtr<GameObject>(gameObject);
}

void Component::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    m_GameObject.GetObject();
}

void Component::CheckConsistency()
{
    Super::CheckConsistency();
    GameObject* const gameObject = GetGameObject();
    if (gameObject == nullptr || gameObject->GetComponentIndex(this) >= 0)
        return;
    LogStringToConsole(FormatString("CheckConsistency: GameObject does not reference component %s. Fixing.",
                                    GetClassName().c_str()).c_str(),
                       0, __FILE__, __LINE__, kError, gameObject->GetInstanceID());
    gameObject->AddComponentInternal(this);
}

const char* Component::GetName() const
{
    const GameObject* const gameObject = GetGameObject();
    return gameObject != nullptr ? gameObject->GetName() : GetClassName().c_str();
}

void Component::SetName(const char* name)
{
    if (GameObject* const gameObject = GetGameObject())
        gameObject->SetName(name);
}

uint32_t Component::GetMessageMask()
{
    return 0;
}

void Component::MessageMaskChanged(uint32_t)
{
}

void Component::WillDestroyComponent()
{
}

void Component::Deactivate(DeactivateOperation)
{
}

void Component::SendMessageToGameObject(const MessageIdentifier& message, MessageData& data)
{
    if (GameObject* const gameObject = GetGameObject())
        gameObject->SendMessageToComponents(message, data);
}

Transform* TransformOf(const Component& component)
{
    const GameObject* const gameObject = component.GetGameObject();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}
}
