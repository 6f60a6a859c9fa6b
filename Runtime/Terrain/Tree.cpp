/*
 * Feeds wind to trees placed as ordinary game objects. InitializeClass must run first, since it
 * resolves the property index and ties the render message to the handler. Each message then
 * reaches OnWillRenderObject, which samples the wind and rewrites the renderer's property block.
 */
#include "Runtime/Terrain/Tree.h"

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Filters/MeshRenderer.h"
#include "Runtime/Filters/WindZone.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/FastPropertyName.h"

namespace
{
FastPropertyName s_WindProperty;

// Registered under Tree's own class ID, which is what makes the downcast of the receiver valid.
void HandleWillRenderObject(Object* receiver, int, MessageData&)
{
    static_cast<Tree*>(receiver)->OnWillRenderObject();
}
}

Tree::Tree(MemLabelId label, ObjectCreationMode mode) : Component(label, mode)
{
}

template<class TransferFunction>
void Tree::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

IMPLEMENT_OBJECT_SERIALIZE(Tree)

void Tree::InitializeClass()
{
    s_WindProperty.Init("_Wind");
    RegisterMessageCallback(kClassID, kOnWillRenderObject, &HandleWillRenderObject);
}

uint32_t Tree::GetMessageMask()
{
    // 1 << 4 = 16; the mask must agree with the message registered in InitializeClass.
    return 16;
}

void Tree::OnWillRenderObject()
{
    Tamso::GameObject* const gameObject = GetGameObject();
    MeshRenderer* const renderer =
        gameObject != nullptr ? static_cast<MeshRenderer*>(gameObject->QueryComponentExactType(ClassID(MeshRenderer))) : nullptr;
    if (renderer == nullptr)
        return;
    AABB bounds;
    renderer->GetWorldAABB(bounds);
    const Vector4f wind = ComputeTotalWind(bounds);
    MaterialPropertyBlock& block = renderer->GetOrCreatePropertyBlock();
    // Clearing drops whatever the block held before, so values do not pile up from one draw to the
    // next.
    block.Clear();
    block.AddVector(s_WindProperty.index, wind.GetPtr());
    // The hash has to follow the block's contents, so this comes after the last change to it.
    renderer->UpdatePropertyBlockHash();
}

void RegisterTreeClass()
{
    RegisterClassImplementation<Tree>(&Tree::InitializeClass);
}
