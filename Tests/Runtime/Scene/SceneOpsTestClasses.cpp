#include "SceneOpsTestClasses.h"

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

template<class TransferFunction>
void TestLinkComponent::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Wrapping the ID makes the transfer treat it as an object reference instead of a plain
    // number. Copying it back afterwards picks up the target that was read; when writing, it
    // restores the same ID.
    PPtr<Object> target(m_Target);
    transfer.Transfer(target, "m_Target");
    m_Target = target.GetInstanceID();
    transfer.Transfer(m_Value, "m_Value");
}

IMPLEMENT_OBJECT_SERIALIZE(TestLinkComponent)

template<class TransferFunction>
void TestMaterial::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    PPtr<Object> shader(m_Shader);
    transfer.Transfer(shader, "m_Shader");
    m_Shader = shader.GetInstanceID();
    transfer.Transfer(m_Value, "m_Value");
}

IMPLEMENT_OBJECT_SERIALIZE(TestMaterial)

void TestMaterial::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    // Stored after the base has finished; the initial -1 means the object was never awakened.
    lastAwakeMode = awakeMode;
}

template<class TransferFunction>
void TestMesh::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Vertices, "m_Vertices");
}

IMPLEMENT_OBJECT_SERIALIZE(TestMesh)

void TestMesh::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    lastAwakeMode = awakeMode;
}

namespace
{
void RegisterSceneOpsTestClasses()
{
    RegisterClassImplementation<TestRigidbody>();
    RegisterClassImplementation<TestHingeJoint>();
    RegisterClassImplementation<TestBoxCollider>();
    RegisterClassImplementation<TestCollider<ClassID(SphereCollider)>>();
    RegisterClassImplementation<TestCollider<ClassID(CapsuleCollider)>>();
    RegisterClassImplementation<TestCollider<ClassID(MeshCollider)>>();
    RegisterClassImplementation<TestRigidbody2D>();
    RegisterClassImplementation<TestTextMesh>();
    RegisterClassImplementation<TestLight>();
    RegisterClassImplementation<TestCamera>();
    RegisterClassImplementation<TestAudioSource>();
    RegisterClassImplementation<TestAudioLowPassFilter>();
    RegisterClassImplementation<TestHingeJoint2D>();
    RegisterClassImplementation<TestLinkComponent>();
    RegisterClassImplementation<TestMaterial>();
    RegisterClassImplementation<TestMesh>();
    RegisterClassImplementation<TestAssetBundle>();
}

const RegisterInitCleanupCallbacks s_Registration(&RegisterSceneOpsTestClasses, nullptr, 200);
}
