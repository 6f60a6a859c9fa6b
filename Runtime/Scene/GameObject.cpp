/*
 * Manages a game object's component list, its layer, tag and name, and the delivery of messages to
 * its components. Each list entry pairs a component pointer with that component's class ID, so
 * searches and sends can pass over entries without resolving the pointer. Code that does resolve
 * one for a search or a send checks the real class before using it. Adding or removing a component
 * changes the list, then the component's owner, and finally the combined message mask. Callbacks
 * may change the list or destroy the object, which is why loops that call out use indices and read
 * the size afresh.
 */
#include "Runtime/Scene/GameObject.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Scene/ComponentRequirements.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace Tamso
{
GameObject::GameObject(MemLabelId label, ObjectCreationMode mode)
    : EditorExtension(label, mode), m_Component(kMemBaseObject), m_ActiveListNode(this)
{
}

GameObject::~GameObject() = default;

template<class TransferFunction>
void GameObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(4);
    // Left out when cloning, since the copy would otherwise list the original's components; the
    // clone's list has to be filled separately.
    if ((transfer.GetOptions() & kTransferCloning) == 0)
        transfer.Transfer(m_Component, "m_Component", kComponentListFlags);
    transfer.Transfer(m_Layer, "m_Layer");
    transfer.Transfer(m_Name, "m_Name");
    // The name has no fixed length, so the position is aligned again before the tag. The order of
    // these calls is the stored layout and has to stay as it is for existing data.
    transfer.Align();
    transfer.Transfer(m_Tag, "m_Tag");
    transfer.Transfer(m_IsActive, "m_IsActive");
}

IMPLEMENT_OBJECT_SERIALIZE(GameObject)

void GameObject::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    // The mask is not among the transferred fields, so it is worked out anew from the loaded
    // components.
    UpdateMessageMask();
    UpdateActiveListNode();
}

void GameObject::Reset()
{
    // Name, active state and component list are left as they are.
    Super::Reset();
    m_Layer = 0;
    m_Tag = 0;
}

void GameObject::SetName(const char* name)
{
    m_Name.assign(name);
}

void GameObject::SetHideFlags(HideFlags flags)
{
    Super::SetHideFlags(static_cast<HideFlags>(flags & 15));
    for (ComponentPair& entry : m_Component)
    {
        if (Component* const component = entry.component.GetObject())
            component->SetHideFlags(flags);
    }
}

void GameObject::WillDestroyGameObject()
{
    // Set before any component is told: a mask update during the teardown then leaves the mask at
    // 0 and notifies no one.
    m_IsDestroying = true;
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (Component* const component = m_Component[i].component.GetObject())
            component->WillDestroyComponent();
    }
}

// A loaded game object's stored class IDs are mended at its awake, but components it awakes
// before that may already ask: an entry whose component is not of its stored class is passed by.
Component* GameObject::QueryComponentExactType(int classID) const
{
    for (const ComponentPair& entry : m_Component)
    {
        if (entry.classID != classID)
            continue;
        Component* const component = entry.component.GetObject();
        if (component != nullptr && component->GetClassID() == classID)
            return component;
    }
    return nullptr;
}

Component* GameObject::QueryComponentDerivedFrom(int classID) const
{
    for (const ComponentPair& entry : m_Component)
    {
        if (!Object::IsDerivedFromClassID(entry.classID, classID))
            continue;
        Component* const component = entry.component.GetObject();
        if (component != nullptr && Object::IsDerivedFromClassID(component->GetClassID(), classID))
            return component;
    }
    return nullptr;
}

// Counts by stored class ID without resolving, so an entry whose component cannot be found counts
// too.
int GameObject::CountDerivedComponents(int classID) const
{
    int count = 0;
    for (const ComponentPair& entry : m_Component)
        count += Object::IsDerivedFromClassID(entry.classID, classID) ? 1 : 0;
    return count;
}

Component* GameObject::FindConflictingComponent(int classID) const
{
    const ClassIDSet& conflicts = GetConflictingComponents(classID);
    if (conflicts.empty())
        return nullptr;
    for (const ComponentPair& entry : m_Component)
    {
        for (const int conflict : conflicts)
        {
            // Conflicts are listed as base classes, so the test goes by derivation. For a
            // Collider2D class the set holds Rigidbody, Collider, Joint and ConstantForce, and a
            // BoxCollider on the object matches through Collider.
            if (Object::IsDerivedFromClassID(entry.classID, conflict))
                return entry.component.GetObject();
        }
    }
    return nullptr;
}

// Gives the first position, which CheckLoadedComponents uses to spot a repeated entry.
int GameObject::GetComponentIndex(const Component* component) const
{
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (m_Component[i].component.GetObject() == component)
            return static_cast<int>(i);
    }
    return -1;
}

bool GameObject::ListsComponent(int instanceID) const
{
    for (const ComponentPair& entry : m_Component)
    {
        if (entry.component.GetInstanceID() == instanceID)
            return true;
    }
    return false;
}

// Repairs the list after loading: it drops unusable entries, corrects wrong class IDs and returns
// whether a transform is left. The tests run in order and the first that fits names the problem,
// so the later ones can count on a component that exists and belongs here.
bool GameObject::CheckLoadedComponents(const char* inFile)
{
    bool hasTransform = false;
    for (size_t i = 0; i < m_Component.size();)
    {
        ComponentPair& entry = m_Component[i];
        Component* const component = entry.component.GetObject();
        const char* problem = nullptr;
        if (component == nullptr)
            problem = "is missing";
        else if (component->GetGameObject() != this)
            problem = "belongs to another game object";
        else if (GetComponentIndex(component) != static_cast<int>(i))
            problem = "is listed twice";
        else if (component->GetClassID() == ClassID(Transform) && hasTransform)
            problem = "is a second transform";
        if (problem == nullptr)
        {
            if (entry.classID != component->GetClassID())
            {
                ErrorStringWithID(FormatString("The game object '%s'%s lists its %s as class %d; it is class %d.", GetName(),
                                               inFile, component->GetClassName().c_str(),
                                               entry.classID, component->GetClassID())
                                      .c_str(),
                                  GetInstanceID());
                // Searches and sends filter by the stored ID, so a wrong one would hide the
                // component from them. The transform check below reads the corrected value.
                entry.classID = component->GetClassID();
            }
            hasTransform = hasTransform || entry.classID == ClassID(Transform);
            ++i;
            continue;
        }
        ErrorStringWithID(FormatString("Component %d (%s) of the game object '%s'%s %s; it is removed from the list.",
                                       static_cast<int>(i), Object::ClassIDToString(entry.classID).c_str(), GetName(),
                                       inFile, problem)
                              .c_str(),
                          GetInstanceID());
        // The index stays put, because the next entry moves into this place.
        EraseComponentEntry(static_cast<int>(i));
        // A dropped second transform still names this object as its owner and is detached. In a
        // list A, B, B the second B goes, but B is still listed and keeps its owner.
        if (component != nullptr && component->GetGameObject() == this && !ListsComponent(component->GetInstanceID()))
            component->SetGameObjectInternal(nullptr);
    }
    return hasTransform;
}

Transform* GameObject::GetTransform() const
{
    // The cast holds because the exact-type search returns only a component whose own class ID is
    // Transform's.
    return static_cast<Transform*>(QueryComponentExactType(ClassID(Transform)));
}

void GameObject::AddComponentInternal(Component* component)
{
    // Appending comes first because it sets the owner, so the component can reach its game object
    // while it awakes.
    AppendComponent(component);
    component->SetHideFlags(GetHideFlags());
    component->AwakeAfterLoad(IsActive() ? kActivateAwakeFromLoad : kDefaultAwakeFromLoad);
    MessageData data = MessageData::FromPointer(component, ClassID(Component));
    // The new component is already listed and awake, so it can receive the message about itself.
    SendMessageToComponents(kOnDidAddComponent, data);
    UpdateMessageMask();
}

void GameObject::AppendComponent(Component* component)
{
    ComponentPair& entry = m_Component.push_back(ComponentPair());
    entry.classID = component->GetClassID();
    entry.component = TaggedPPtr<Component>(component);
    component->SetGameObjectInternal(this);
}

// The index must be valid. The component is detached, not destroyed, and stays the caller's
// concern.
void GameObject::RemoveComponentAtIndex(int index)
{
    Component* const component = m_Component[index].component.GetObject();
    EraseComponentEntry(index);
    if (component != nullptr)
        component->SetGameObjectInternal(nullptr);
    UpdateMessageMask();
}

// True means that a listed class takes the message. It does not promise that a handler ran, as the
// delivery still skips entries whose component is missing or of another class.
bool GameObject::SendMessageToComponents(const MessageIdentifier& message, MessageData& data)
{
    // Most sends reach no component (a transform's change goes to its listeners while the
    // physics classes are off, for one): the search for the first receiver is kept apart from the
    // calls, which need much more of the processor's state saved.
    const MessageReceiverClasses receivers = GetMessageHandler().GetReceiverClasses(message.messageID);
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (receivers.Contains(m_Component[i].classID))
        {
            SendMessageFromComponent(i, receivers, message, data);
            return true;
        }
    }
    return false;
}

void GameObject::SendMessageFromComponent(size_t first, const MessageReceiverClasses& receivers,
                                          const MessageIdentifier& message, MessageData& data)
{
    const MessageHandler& handler = GetMessageHandler();
    // A receiver may destroy this game object: the walk stops as soon as its ID finds nothing.
    const int instanceID = GetInstanceID();
    for (size_t i = first; i < m_Component.size(); ++i)
    {
        const int classID = m_Component[i].classID;
        if (!receivers.Contains(classID))
            continue;
        Component* const component = m_Component[i].component.GetObject();
        // The handler is chosen by class ID, so a component of another class would be handed to a
        // function not meant for it.
        if (component == nullptr || component->GetClassID() != classID)
            continue;
        handler.HandleMessage(component, classID, message.messageID, data);
        // Only the saved ID and the pointer's value are used here, since members can no longer be
        // read once the object is gone.
        if (Object::IDToPointer(instanceID) != this)
            return;
    }
}

// Asks in two steps: whether the class has a callback at all, then whether this component would
// take the message. Nothing is sent.
bool GameObject::WillHandleMessage(const MessageIdentifier& message)
{
    const MessageHandler& handler = GetMessageHandler();
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        const int classID = m_Component[i].classID;
        if (!handler.HasMessageCallback(classID, message.messageID))
            continue;
        Component* const component = m_Component[i].component.GetObject();
        if (component != nullptr && component->GetClassID() == classID &&
            handler.WillHandleMessage(component, classID, message.messageID))
            return true;
    }
    return false;
}

void GameObject::UpdateMessageMask()
{
    const uint32_t oldMask = m_SupportedMessages;
    m_SupportedMessages = 0;
    if (m_IsDestroying)
        return;
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (Component* const component = m_Component[i].component.GetObject())
            m_SupportedMessages |= component->GetMessageMask();
    }
    // Components are told only of a real change. Masks 6 and 2 combine to 6; removing the
    // component with 2 leaves 6, and no one is notified.
    if (m_SupportedMessages == oldMask)
        return;
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (Component* const component = m_Component[i].component.GetObject())
            component->MessageMaskChanged(m_SupportedMessages);
    }
}

void GameObject::SetLayer(int layer)
{
    // The cast covers both ends with one comparison: -1 becomes a huge unsigned number and is
    // refused like 32.
    if (static_cast<unsigned>(layer) > 31)
    {
        ErrorString("A game object can only be in one layer. The layer needs to be in the range [0...31]");
        return;
    }
    // Stored before the message goes out, so receivers that ask for the layer get the new one.
    m_Layer = static_cast<uint32_t>(layer);
    MessageData none;
    SendMessageToComponents(kOnLayersChanged, none);
}

void GameObject::SetTag(uint16_t tag)
{
    m_Tag = tag;
    // The active list is brought in line with the new tag before receivers hear of it.
    UpdateActiveListNode();
    MessageData none;
    SendMessageToComponents(kOnLayersChanged, none);
}

// The new object has no components, not even a transform; the caller adds them. The ID and the
// default fields are set before the awake, which works from the object's state.
GameObject* NewGameObject(AwakeFromLoadMode awakeMode, MemLabelId label)
{
    GameObject* const gameObject = TAMSO_NEW_ALIGNED(GameObject, label, 16)(label, kCreateObjectDefault);
    gameObject->AssignNewInstanceID();
    gameObject->Reset();
    gameObject->AwakeAfterLoad(awakeMode);
    return gameObject;
}
}
