/*
 * Gives every physics operation an empty body or a fixed answer, so code that needs the module can
 * run without a simulation. No call keeps state: what a setter receives is not seen by a later
 * getter.
 */
#pragma once

#include "Runtime/BaseClasses/ModuleInterfaces.h"

// A physics module interface that does nothing and answers zeros, nulls and false: a test
// overrides the operations it watches.
class NullPhysics : public IPhysics
{
public:
    void SetRigidbodyState(Tamso::Component&, const RigidbodyState&) override {}
    // Leaves the state argument untouched, so the caller goes on with the values it passed in.
    void GetRigidbodyState(const Tamso::Component&, RigidbodyState&) override {}
    Vector3f GetRigidbodyVelocity(const Tamso::Component&) override { return Vector3f::zero; }
    Vector3f GetGravity() override { return Vector3f::zero; }
    // Null without reading the stream, whose position stays where it was.
    PhysicsKit::CollisionMesh* CreateCookedMesh(bool, MemoryStream&) override { return nullptr; }
    void ReleaseTriangleMesh(PhysicsKit::CollisionMesh*) override {}
    void ReleaseConvexMesh(PhysicsKit::CollisionMesh*) override {}
    void SetCapsuleColliderHeight(Tamso::Component&, float) override {}
    ScriptingObjectPtr ConvertCollisionToScripting(const ContactRecord&) override { return nullptr; }
    int GetColliderMaterial(const Tamso::Component&) override { return 0; }
    int GetMeshColliderMesh(const Tamso::Component&) override { return 0; }
    // Reports failure and writes nothing to the stream.
    bool CookMesh(const Mesh&, bool, const Matrix4x4f&, uint32_t, MemoryStream&) override { return false; }
    PhysicsKit::CollisionMesh* CookAndCreateMesh(const Mesh&, bool, const Matrix4x4f&, uint32_t) override { return nullptr; }
    MemoryStream* CookToNewStream(const Mesh&, bool) override { return nullptr; }
    // Frees nothing. A test that overrides CookToNewStream to return a real stream has to override
    // this too, or release the stream itself.
    void DeleteStream(MemoryStream*) override {}
    void ReleaseHeightField(PhysicsKit::HeightField*) override {}
    PhysicsKit::HeightField* CreateHeightField(const PhysicsKit::HeightFieldDesc&) override { return nullptr; }
    // False tells the caller that the height field was not updated.
    bool ReloadHeightField(PhysicsKit::HeightField*, const PhysicsKit::HeightFieldDesc&) override { return false; }
    bool ReplaceHeightFieldSamples(PhysicsKit::HeightField*, const PhysicsKit::HeightFieldRegion&) override { return false; }
    void SkinnedClothSkinning(Tamso::Component&, const Vector3f*, const Vector3f*, const Vector4f*, int) override {}
};
