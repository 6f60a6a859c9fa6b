#include "DynamicsFixture.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Serialize/GenerateTypeTree.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Serialize/TypeTree.h"

void DynamicsFixture::SetUp()
{
    m_Manager = static_cast<PhysicsManager*>(Object::Produce(PhysicsManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    SetManagerPtrInContext(kPhysicsManagerSlot, m_Manager);
    m_Manager->Reset();
    m_Manager->AwakeAfterLoad(kDefaultAwakeFromLoad);
}

void DynamicsFixture::TearDown()
{
    for (auto object = m_Objects.rbegin(); object != m_Objects.rend(); ++object)
        DeleteObject(*object);
    m_Objects.clear();
    DeleteObject(m_Manager);
    SetManagerPtrInContext(kPhysicsManagerSlot, nullptr);
    // Every test leaves the scenes as it found them.
    EXPECT_EQ(GetPhysicsScene().GetActorCount(), 0u);
}

Object& DynamicsFixture::Track(Object& object)
{
    m_Objects.push_back(&object);
    return object;
}

Tamso::Component& DynamicsFixture::AddComponentOfClass(Tamso::GameObject& gameObject, int classID)
{
    Object& produced = Track(*Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault));
    Tamso::Component& component = static_cast<Tamso::Component&>(produced);
    component.Reset();
    gameObject.AddComponentInternal(&component);
    return component;
}

Tamso::GameObject& DynamicsFixture::MakeGameObject(const char* name, const Vector3f& position)
{
    Tamso::GameObject& gameObject =
        static_cast<Tamso::GameObject&>(Track(*Tamso::NewGameObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject)));
    gameObject.SetName(name);
    AddComponent<Transform>(gameObject);
    gameObject.Activate();
    TransformOf(gameObject).SetPosition(position);
    return gameObject;
}

Tamso::GameObject& DynamicsFixture::MakeChild(Tamso::GameObject& parent, const char* name, const Vector3f& localPosition)
{
    Tamso::GameObject& child = MakeGameObject(name);
    TransformOf(child).SetParent(&TransformOf(parent));
    TransformOf(child).SetLocalPosition(localPosition);
    return child;
}

void DynamicsFixture::Step(float seconds, int steps)
{
    for (int i = 0; i < steps; ++i)
    {
        GetPhysicsScene().Simulate(seconds);
        GetPhysicsScene().FlushStream();
        GetPhysicsScene().FetchResults(PhysicsKit::kRigidBodyFinished, true);
    }
}

std::vector<uint8_t> WriteObject(Object& object)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    MemoryCacheWriter cacher(bytes);
    StreamedBinaryWrite transfer(kNoTransferOptions);
    transfer.GetCachedWriter().InitWrite(cacher);
    object.TransferWrite(transfer);
    transfer.GetCachedWriter().CompleteWriting();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

void ReadObject(Object& object, const std::vector<uint8_t>& source)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.assign(source.data(), source.data() + source.size());
    MemoryCacheReader cacher(bytes);
    StreamedBinaryRead transfer(kNoTransferOptions);
    transfer.GetCachedReader().InitRead(cacher, 0, bytes.size());
    object.TransferRead(transfer);
    transfer.GetCachedReader().End();
}

std::vector<std::string> FieldNames(Object& object)
{
    TypeTree tree;
    GenerateTypeTree transfer(tree, kNoTransferOptions, &object, object.GetRuntimeMemorySize());
    object.GenerateTypeTree(transfer);
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.emplace_back(child.m_Name.c_str());
    return names;
}
