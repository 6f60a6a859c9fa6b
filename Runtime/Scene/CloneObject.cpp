#include "Runtime/Scene/CloneObject.h"

#include <algorithm>

#include "Runtime/BaseClasses/ScriptingHost.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/Files/AwakeAfterLoadQueue.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Serialize/Files/PersistentManager.h"
#include "Runtime/Serialize/Streams/BlockMemoryCacheWriter.h"
#include "Runtime/Serialize/Streams/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/Streams/StreamedBinaryRead.h"
#include "Runtime/Serialize/Streams/StreamedBinaryWrite.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"
#include "Runtime/Utilities/Word.h"

using Tamso::Component;
using Tamso::GameObject;

namespace
{
constexpr size_t kReservedPairs = 64;
constexpr size_t kReservedBlocks = 256;

bool SourceLess(const TempRemapTable::Pair& pair, int32_t source)
{
    return pair.source < source;
}

// Writes the source into the stream from its start and reads the copy back from it.
void CopyThroughStream(Object& source, Object& copy, BlockMemoryCacheWriter& stream)
{
    StreamedBinaryWrite write(kTransferCloning);
    write.GetCachedWriter().InitWrite(stream);
    source.TransferWrite(write);
    const size_t size = write.GetCachedWriter().GetPosition();
    write.GetCachedWriter().CompleteWriting();

    MemoryCacherReadBlocks blocks(stream.GetBlocks(), size, kMemoryCacheBlockSize);
    CachedReader reader;
    StreamedBinaryRead read(reader, kTransferCloning);
    read.InitRead(blocks, 0, size);
    copy.TransferRead(read);
    read.End();
}

Transform* PlacedTransformOf(Object& copy)
{
    if (Component* const component = DynamicCastToComponent(&copy))
    {
        GameObject* const gameObject = component->GetGameObject();
        return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    }
    if (GameObject* const gameObject = DynamicCastToGameObject(&copy))
        return gameObject->GetTransform();
    return nullptr;
}

// Damaged data: a hierarchy with a game object that has no transform, or that reaches a game
// object twice on the way down (a circle of transforms), cannot be cloned; the error names the
// game object and its file.
bool IsCloneableHierarchy(const GameObject& root)
{
    dynamic_array<const GameObject*> pending(kMemTempAlloc);
    dynamic_array<int> seen(kMemTempAlloc);
    pending.push_back(&root);
    while (!pending.empty())
    {
        const GameObject& gameObject = *pending.back();
        pending.pop_back();
        const int instanceID = gameObject.GetInstanceID();
        int* const place = std::lower_bound(seen.begin(), seen.end(), instanceID);
        const Transform* const transform = gameObject.GetTransform();
        const char* const problem = transform == nullptr ? "has no transform"
                                    : place != seen.end() && *place == instanceID ? "is its own ancestor"
                                                                                   : nullptr;
        if (problem != nullptr)
        {
            ErrorStringWithID(FormatString("The game object '%s'%s %s; it cannot be instantiated.", gameObject.GetName(),
                                           InFileOfObject(instanceID).c_str(), problem)
                                  .c_str(),
                              instanceID);
            return false;
        }
        seen.insert(place, instanceID);
        for (int i = 0; i < transform->GetChildrenCount(); ++i)
        {
            const Transform* const child = transform->GetChild(i);
            if (const GameObject* const childObject = child != nullptr ? child->GetGameObject() : nullptr)
                pending.push_back(childObject);
        }
    }
    return true;
}

void AppendCloneToName(Object& copy)
{
    EngineString name(copy.GetName());
    name += "(Clone)";
    copy.SetName(name.c_str());
}
}

void TempRemapTable::Insert(int32_t source, int32_t copy)
{
    Pair* const position = std::lower_bound(m_Pairs.begin(), m_Pairs.end(), source, &SourceLess);
    if (position != m_Pairs.end() && position->source == source)
        return;
    m_Pairs.insert(position, Pair{source, copy});
}

int32_t TempRemapTable::Find(int32_t source) const
{
    const Pair* const position = std::lower_bound(m_Pairs.begin(), m_Pairs.end(), source, &SourceLess);
    return position != m_Pairs.end() && position->source == source ? position->copy : 0;
}

int32_t RemapFunctorTempRemapTable::GenerateInstanceID(int32_t instanceID, TransferMetaFlags)
{
    const int32_t copy = m_Table.Find(instanceID);
    return copy != 0 ? copy : instanceID;
}

Object* CloneObjectShell(Object& source)
{
    Object* const shell = Object::Produce(source.GetClassID(), 0, kMemBaseObject, kCreateObjectDefault);
    IScriptingHost* const host = Seams::Get<IScriptingHost>();
    if (shell != nullptr && DynamicCastToMonoBehaviour(shell) != nullptr && host != nullptr)
        host->PrepareScriptShell(*shell, source);
    return shell;
}

Transform* CollectAndProduceHierarchy(GameObject& gameObject, Transform* transform, TempRemapTable& table)
{
    GameObject* const copy =
        static_cast<GameObject*>(Object::Produce(ClassID(GameObject), 0, kMemBaseObject, kCreateObjectDefault));
    table.Insert(gameObject.GetInstanceID(), copy->GetInstanceID());

    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Component* const component = gameObject.GetComponentPtrAtIndex(i);
        Object* const shell = component != nullptr ? CloneObjectShell(*component) : nullptr;
        if (shell == nullptr)
            continue;
        copy->AppendComponent(static_cast<Component*>(shell));
        table.Insert(component->GetInstanceID(), shell->GetInstanceID());
    }

    if (transform == nullptr)
        return nullptr;
    Transform* const copiedTransform = copy->GetTransform();
    if (copiedTransform == nullptr)
        return nullptr;
    Transform::TransformComList& children = copiedTransform->GetChildrenInternal();
    children.reserve(static_cast<size_t>(transform->GetChildrenCount()));
    for (int i = 0; i < transform->GetChildrenCount(); ++i)
    {
        Transform* const child = transform->GetChild(i);
        GameObject* const childObject = child != nullptr ? child->GetGameObject() : nullptr;
        if (childObject == nullptr)
            continue;
        Transform* const copiedChild = CollectAndProduceHierarchy(*childObject, child, table);
        if (copiedChild == nullptr)
            continue;
        copiedChild->SetParentInternal(copiedTransform);
        children.push_back(TaggedPPtr<Transform>(copiedChild));
    }
    return copiedTransform;
}

void CollectObjectsForClone(Object& source, TempRemapTable& table)
{
    table.Reserve(kReservedPairs);
    GameObject* gameObject = DynamicCastToGameObject(&source);
    if (gameObject == nullptr)
    {
        if (Component* const component = DynamicCastToComponent(&source))
            gameObject = component->GetGameObject();
    }
    if (gameObject != nullptr)
    {
        if (IsCloneableHierarchy(*gameObject))
            CollectAndProduceHierarchy(*gameObject, gameObject->GetTransform(), table);
        return;
    }
    if (Object* const shell = CloneObjectShell(source))
        table.Insert(source.GetInstanceID(), shell->GetInstanceID());
}

Object* CloneObjectImpl(Object& source, TempRemapTable& table)
{
    const int sourceID = source.GetInstanceID();
    CollectObjectsForClone(source, table);

    BlockMemoryCacheWriter stream(kMemTempAlloc, kReservedBlocks);
    RemapFunctorTempRemapTable functor(table);
    RemapPPtrTransfer remap(kTransferCloning, true);
    remap.SetGenerateIDFunctor(&functor);
    for (const TempRemapTable::Pair& pair : table)
    {
        Object* const original = PPtrToObject(pair.source);
        Object* const copy = Object::IDToPointer(pair.copy);
        if (original == nullptr || copy == nullptr)
            continue;
        CopyThroughStream(*original, *copy, stream);
        copy->TransferRemapPPtr(remap);
    }
    return PPtrToObject(table.Find(sourceID));
}

void AwakeClonedObjects(const TempRemapTable& table)
{
    AwakeAfterLoadQueue queue(kMemTempAlloc);
    queue.Reserve(table.size());
    for (const TempRemapTable::Pair& pair : table)
    {
        Object* const copy = Object::IDToPointer(pair.copy);
        if (copy == nullptr)
            continue;
        copy->SetHideFlags(kNoHideFlags);
        queue.Add(*copy);
    }
    queue.AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
}

Object* CloneObjectWithPositionRotation(Object& source, const Vector3f& position, const Quaternionf& rotation,
                                        TempRemapTable& table)
{
    Object* const copy = CloneObjectImpl(source, table);
    if (copy == nullptr)
        return nullptr;
    AppendCloneToName(*copy);
    if (Transform* const transform = PlacedTransformOf(*copy))
    {
        transform->SetPosition(position);
        transform->SetRotationSafe(rotation);
    }
    return copy;
}

Object* CloneObject(Object& source)
{
    TempRemapTable table;
    Object* const copy = CloneObjectImpl(source, table);
    if (copy != nullptr)
        AppendCloneToName(*copy);
    AwakeClonedObjects(table);
    return copy;
}

Object* CloneObject(Object& source, const Vector3f& position, const Quaternionf& rotation)
{
    TempRemapTable table;
    Object* const copy = CloneObjectWithPositionRotation(source, position, rotation, table);
    AwakeClonedObjects(table);
    return copy;
}

GameObject* DynamicCastToGameObject(Object* object)
{
    return object != nullptr && Object::IsDerivedFromClassID(object->GetClassID(), ClassID(GameObject))
               ? static_cast<GameObject*>(object)
               : nullptr;
}

Component* DynamicCastToComponent(Object* object)
{
    return object != nullptr && Object::IsDerivedFromClassID(object->GetClassID(), ClassID(Component))
               ? static_cast<Component*>(object)
               : nullptr;
}

Behaviour* DynamicCastToMonoBehaviour(Object* object)
{
    return object != nullptr && Object::IsDerivedFromClassID(object->GetClassID(), ClassID(MonoBehaviour))
               ? static_cast<Behaviour*>(object)
               : nullptr;
}

Behaviour* DynamicCastComponentToMonoBehaviour(Component* component)
{
    return DynamicCastToMonoBehaviour(component);
}
