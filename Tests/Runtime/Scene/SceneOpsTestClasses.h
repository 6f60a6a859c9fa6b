#pragma once

#include <functional>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Scene/Component.h"

// Stand-ins for the listed classes that the component rules, destruction, cloning and primitive
// objects are tested with; registered from the start-up registry, before the class list is
// recorded. Each runs an optional action when it is told it will be destroyed.

template<int ID, class Base = Tamso::Component>
class ComponentStandIn : public Base
{
public:
    typedef Base Super;
    static constexpr int kClassID = ID;
    using Base::Base;
    int GetClassIDVirtual() const override { return kClassID; }

    void WillDestroyComponent() override
    {
        Super::WillDestroyComponent();
        if (onWillDestroy)
            onWillDestroy();
    }

    std::function<void()> onWillDestroy;
};

template<int ID>
class BehaviourStandIn : public ComponentStandIn<ID, Behaviour>
{
public:
    using ComponentStandIn<ID, Behaviour>::ComponentStandIn;
    void AddToManager() override {}
    void RemoveFromManager() override {}
};

typedef ComponentStandIn<ClassID(Rigidbody)> TestRigidbody;
typedef ComponentStandIn<ClassID(HingeJoint)> TestHingeJoint;
typedef ComponentStandIn<ClassID(BoxCollider)> TestBoxCollider;
typedef ComponentStandIn<ClassID(Rigidbody2D)> TestRigidbody2D;
typedef ComponentStandIn<ClassID(TextMesh)> TestTextMesh;
typedef BehaviourStandIn<ClassID(Light)> TestLight;
typedef BehaviourStandIn<ClassID(Camera)> TestCamera;
typedef BehaviourStandIn<ClassID(AudioSource)> TestAudioSource;
typedef BehaviourStandIn<ClassID(AudioLowPassFilter)> TestAudioLowPassFilter;
typedef BehaviourStandIn<ClassID(HingeJoint2D)> TestHingeJoint2D;

// Registered as SphereCollider, CapsuleCollider and MeshCollider: counts its resets.
template<int ID>
class TestCollider : public ComponentStandIn<ID>
{
public:
    using ComponentStandIn<ID>::ComponentStandIn;
    void Reset() override
    {
        ComponentStandIn<ID>::Reset();
        ++resetCount;
    }
    int resetCount = 0;
};

// Registered as OcclusionPortal: a component with a reference and a value, serialized.
class TestLinkComponent : public Tamso::Component
{
    TAMSO_OBJECT_CLASS(OcclusionPortal, Tamso::Component)
    DECLARE_OBJECT_SERIALIZE()

public:
    using Tamso::Component::Component;

    int m_Target = 0;  // instance ID, transferred as a persistent pointer
    int m_Value = 0;
};

// Registered as Material: an asset with a name and a reference.
class TestMaterial : public NamedObject
{
    TAMSO_OBJECT_CLASS(Material, NamedObject)
    DECLARE_OBJECT_SERIALIZE()

public:
    using NamedObject::NamedObject;
    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;

    int m_Shader = 0;
    float m_Value = 0.0F;
    int lastAwakeMode = -1;
};

// Registered as Mesh: a named asset with vertex-like data.
class TestMesh : public NamedObject
{
    TAMSO_OBJECT_CLASS(Mesh, NamedObject)
    DECLARE_OBJECT_SERIALIZE()

public:
    using NamedObject::NamedObject;
    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;

    dynamic_array<float> m_Vertices{kMemTempAlloc};
    int lastAwakeMode = -1;
};

class TestAssetBundle : public NamedObject
{
    TAMSO_OBJECT_CLASS(AssetBundle, NamedObject)

public:
    using NamedObject::NamedObject;
};
