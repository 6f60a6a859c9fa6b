#pragma once

#include <cstdint>

#include "Platform/PhysicsKit/PhysicsJointDescs.h"
#include "Runtime/Dynamics/Joint.h"
#include "Runtime/Dynamics/JointValues.h"
#include "Runtime/Math/Quaternion.h"

// Which drives turn a configurable joint; stored as int, and every number but 0 takes the slerp drive.
enum RotationDriveMode : int
{
    kRotationDriveXAndYZ = 0,  // the angular X drive and the angular YZ drive
    kRotationDriveSlerp = 1
};

namespace Tamso
{
// The six-degree kit joint almost field for field: each linear and angular degree of freedom
// locked (0), limited (1) or free (2), soft limits, drives towards targets and projection. Its
// frame is the axis and the secondary axis, in world space when configured so; with swapBodies
// the own body is the kit joint's second actor. Motions, drive modes and projection modes reach
// the kit as they are.
class ConfigurableJoint : public Joint
{
    TAMSO_OBJECT_CLASS(ConfigurableJoint, Joint)
    DECLARE_OBJECT_SERIALIZE()

public:
    ConfigurableJoint(MemLabelId label, ObjectCreationMode mode);

    static void InitializeClass() {}
    static void CleanupClass() {}

    void Reset() override;
    void CalculateGlobalFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) override;
    void Create() override;
    void UpdateFrame(uint32_t flags) override;
    virtual void SetSecondaryAxis(const Vector3f& axis);

    // Every stored setting written into a description.
    void ApplyD6Settings(PhysicsKit::D6JointDesc& desc) const;
    // The live kit joint, unless broken, takes every stored setting.
    void RefreshD6();
    // Releases the kit joint and, on an active game object, builds it again.
    void RecreateJoint();

    void SetXMotion(PhysicsKit::JointMotion motion) { StoreAndRefresh(m_XMotion, static_cast<int32_t>(motion)); }
    void SetYMotion(PhysicsKit::JointMotion motion) { StoreAndRefresh(m_YMotion, static_cast<int32_t>(motion)); }
    void SetZMotion(PhysicsKit::JointMotion motion) { StoreAndRefresh(m_ZMotion, static_cast<int32_t>(motion)); }
    void SetAngularXMotion(PhysicsKit::JointMotion motion) { StoreAndRefresh(m_AngularXMotion, static_cast<int32_t>(motion)); }
    void SetAngularYMotion(PhysicsKit::JointMotion motion) { StoreAndRefresh(m_AngularYMotion, static_cast<int32_t>(motion)); }
    void SetAngularZMotion(PhysicsKit::JointMotion motion) { StoreAndRefresh(m_AngularZMotion, static_cast<int32_t>(motion)); }
    void SetLinearLimit(const SoftJointLimit& limit) { StoreAndRefresh(m_LinearLimit, limit); }
    void SetLowAngularXLimit(const SoftJointLimit& limit) { StoreAndRefresh(m_LowAngularXLimit, limit); }
    void SetHighAngularXLimit(const SoftJointLimit& limit) { StoreAndRefresh(m_HighAngularXLimit, limit); }
    void SetAngularYLimit(const SoftJointLimit& limit) { StoreAndRefresh(m_AngularYLimit, limit); }
    void SetAngularZLimit(const SoftJointLimit& limit) { StoreAndRefresh(m_AngularZLimit, limit); }
    void SetXDrive(const JointDrive& drive) { StoreAndRefresh(m_XDrive, drive); }
    void SetYDrive(const JointDrive& drive) { StoreAndRefresh(m_YDrive, drive); }
    void SetZDrive(const JointDrive& drive) { StoreAndRefresh(m_ZDrive, drive); }
    void SetAngularXDrive(const JointDrive& drive) { StoreAndRefresh(m_AngularXDrive, drive); }
    void SetAngularYZDrive(const JointDrive& drive) { StoreAndRefresh(m_AngularYZDrive, drive); }
    void SetSlerpDrive(const JointDrive& drive) { StoreAndRefresh(m_SlerpDrive, drive); }
    void SetRotationDriveMode(RotationDriveMode mode) { StoreAndRefresh(m_RotationDriveMode, static_cast<int32_t>(mode)); }
    void SetProjectionMode(PhysicsKit::JointProjectionMode mode) { StoreAndRefresh(m_ProjectionMode, static_cast<int32_t>(mode)); }
    // Metres and degrees.
    void SetProjectionDistance(float distance) { StoreAndRefresh(m_ProjectionDistance, distance); }
    void SetProjectionAngle(float angle) { StoreAndRefresh(m_ProjectionAngle, angle); }
    void SetConfiguredInWorldSpace(bool worldSpace);
    void SetSwapBodies(bool swap);
    void SetTargetPosition(const Vector3f& position);
    void SetTargetRotation(const Quaternionf& rotation);
    void SetTargetVelocity(const Vector3f& velocity);
    void SetTargetAngularVelocity(const Vector3f& velocity);

    PhysicsKit::JointMotion GetXMotion() const { return static_cast<PhysicsKit::JointMotion>(m_XMotion); }
    PhysicsKit::JointMotion GetYMotion() const { return static_cast<PhysicsKit::JointMotion>(m_YMotion); }
    PhysicsKit::JointMotion GetZMotion() const { return static_cast<PhysicsKit::JointMotion>(m_ZMotion); }
    PhysicsKit::JointMotion GetAngularXMotion() const { return static_cast<PhysicsKit::JointMotion>(m_AngularXMotion); }
    PhysicsKit::JointMotion GetAngularYMotion() const { return static_cast<PhysicsKit::JointMotion>(m_AngularYMotion); }
    PhysicsKit::JointMotion GetAngularZMotion() const { return static_cast<PhysicsKit::JointMotion>(m_AngularZMotion); }
    const SoftJointLimit& GetLinearLimit() const { return m_LinearLimit; }
    const SoftJointLimit& GetLowAngularXLimit() const { return m_LowAngularXLimit; }
    const SoftJointLimit& GetHighAngularXLimit() const { return m_HighAngularXLimit; }
    const SoftJointLimit& GetAngularYLimit() const { return m_AngularYLimit; }
    const SoftJointLimit& GetAngularZLimit() const { return m_AngularZLimit; }
    const JointDrive& GetXDrive() const { return m_XDrive; }
    const JointDrive& GetYDrive() const { return m_YDrive; }
    const JointDrive& GetZDrive() const { return m_ZDrive; }
    const JointDrive& GetAngularXDrive() const { return m_AngularXDrive; }
    const JointDrive& GetAngularYZDrive() const { return m_AngularYZDrive; }
    const JointDrive& GetSlerpDrive() const { return m_SlerpDrive; }
    RotationDriveMode GetRotationDriveMode() const { return static_cast<RotationDriveMode>(m_RotationDriveMode); }
    PhysicsKit::JointProjectionMode GetProjectionMode() const { return static_cast<PhysicsKit::JointProjectionMode>(m_ProjectionMode); }
    float GetProjectionDistance() const { return m_ProjectionDistance; }
    float GetProjectionAngle() const { return m_ProjectionAngle; }
    bool GetConfiguredInWorldSpace() const { return m_ConfiguredInWorldSpace; }
    bool GetSwapBodies() const { return m_SwapBodies; }
    const Vector3f& GetTargetPosition() const { return m_TargetPosition; }
    const Quaternionf& GetTargetRotation() const { return m_TargetRotation; }
    const Vector3f& GetTargetVelocity() const { return m_TargetVelocity; }
    const Vector3f& GetTargetAngularVelocity() const { return m_TargetAngularVelocity; }
    const Vector3f& GetSecondaryAxis() const { return m_SecondaryAxis; }

private:
    PhysicsKit::D6Joint* KitJoint() const { return static_cast<PhysicsKit::D6Joint*>(m_PhysicsJoint); }
    template<class T>
    void StoreAndRefresh(T& field, const T& value)
    {
        field = value;
        RefreshD6();
    }

    int32_t m_XMotion = 2;
    int32_t m_YMotion = 2;
    int32_t m_ZMotion = 2;
    int32_t m_AngularXMotion = 2;
    int32_t m_AngularYMotion = 2;
    int32_t m_AngularZMotion = 2;
    SoftJointLimit m_LinearLimit;
    SoftJointLimit m_LowAngularXLimit;
    SoftJointLimit m_HighAngularXLimit;
    SoftJointLimit m_AngularYLimit;
    SoftJointLimit m_AngularZLimit;
    JointDrive m_XDrive;
    JointDrive m_YDrive;
    JointDrive m_ZDrive;
    JointDrive m_AngularYZDrive;
    JointDrive m_AngularXDrive;
    JointDrive m_SlerpDrive;
    int32_t m_ProjectionMode = 0;
    float m_ProjectionDistance = 0.1f;  // metres
    float m_ProjectionAngle = 5.0f;     // degrees
    int32_t m_RotationDriveMode = 0;
    bool m_ConfiguredInWorldSpace = false;
    bool m_SwapBodies = false;
    Vector3f m_TargetPosition = Vector3f(0.0f, 0.0f, 0.0f);
    Quaternionf m_TargetRotation = Quaternionf::identity();
    Vector3f m_TargetVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_TargetAngularVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_SecondaryAxis = Vector3f(0.0f, 0.0f, 0.0f);
};
}
