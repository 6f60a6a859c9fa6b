#pragma once

#include <cstdint>

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/Remapping/RemapPPtrTransfer.h"
#include "Runtime/Utilities/dynamic_array.h"

class Object;
class Transform;
class Behaviour;
namespace Tamso
{
class Component;
class GameObject;
}

// Deep copies of engine objects: a game object (or a component, which stands for its game
// object) with its components and whole subtree, or a single asset. Each object is written to
// one block stream with the clone transfer and read back into a fresh object of its class;
// references to objects of the copied set are then remapped to their copies, all others stay.
// The copies are named "(Clone)", optionally placed, and awoken together. Main thread only.
//
//     Object* ball = CloneObject(*prefab, position, rotation);

// Source instance ID -> copy instance ID, kept sorted by source with unique keys.
class TempRemapTable
{
public:
    struct Pair
    {
        int32_t source;
        int32_t copy;
    };

    TempRemapTable() : m_Pairs(kMemTempAlloc) {}

    void Reserve(size_t count) { m_Pairs.reserve(count); }
    // A source already present keeps its first copy.
    void Insert(int32_t source, int32_t copy);
    // The copy's ID, or 0.
    int32_t Find(int32_t source) const;
    const Pair* begin() const { return m_Pairs.begin(); }
    const Pair* end() const { return m_Pairs.end(); }
    size_t size() const { return m_Pairs.size(); }

private:
    dynamic_array<Pair> m_Pairs;
};

// The remap functor of cloning: IDs in the table become their copies' IDs, others stay.
class RemapFunctorTempRemapTable : public GenerateIDFunctor
{
public:
    explicit RemapFunctorTempRemapTable(const TempRemapTable& table) : m_Table(table) {}
    int32_t GenerateInstanceID(int32_t instanceID, TransferMetaFlags metaFlags) override;

private:
    const TempRemapTable& m_Table;
};

// The whole operation: copy, name, awake. Null when the copy vanished before the end.
Object* CloneObject(Object& source);
// The same, with the copy's transform placed (the copy is a root, so these are local values)
// before the copies are awoken.
Object* CloneObject(Object& source, const Vector3f& position, const Quaternionf& rotation);
// Copies, names and places without awakening; the caller runs AwakeClonedObjects(table).
Object* CloneObjectWithPositionRotation(Object& source, const Vector3f& position, const Quaternionf& rotation,
                                        TempRemapTable& table);
// Collection and copying only.
Object* CloneObjectImpl(Object& source, TempRemapTable& table);
void CollectObjectsForClone(Object& source, TempRemapTable& table);
// Produces the game object's copy with empty copies of its components and, under the
// transform, of every child; returns the copied transform (null without one).
Transform* CollectAndProduceHierarchy(Tamso::GameObject& gameObject, Transform* transform, TempRemapTable& table);
// A new registered object of the source's class without data; a script component gets its
// script first, so that the instance exists before the fields arrive.
Object* CloneObjectShell(Object& source);
// Hide flags 0, then every copy awoken with mode 4 in the awake queue's class order.
void AwakeClonedObjects(const TempRemapTable& table);

// Null for null or an object of another class family.
Tamso::GameObject* DynamicCastToGameObject(Object* object);
Tamso::Component* DynamicCastToComponent(Object* object);
Behaviour* DynamicCastToMonoBehaviour(Object* object);
Behaviour* DynamicCastComponentToMonoBehaviour(Tamso::Component* component);
