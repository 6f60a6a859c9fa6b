#pragma once

#include <cstdint>

#include "Runtime/Animation/Bindings/CurveTarget.h"
#include "Runtime/BaseClasses/AnimationBinding.h"
#include "Runtime/BaseClasses/ScriptingTypes.h"
#include "Runtime/Utilities/dynamic_array.h"

struct GenericBinding;
class Transform;

// One animatable field of a class: the CRC-32 of its dotted path, its byte offset (in the
// component, or in a script's managed instance) and its kind (Float or Bool).
struct PropertyCurveEntry
{
    uint32_t attributeHash = 0;
    int32_t offset = 0;
    CurveTargetKind kind = CurveTargetKind::Float;
};

// The animatable fields of one exact class (and script class), sorted by hash. Header and
// entries share one allocation.
struct PropertyCurveTable
{
    ScriptingClassPtr scriptClass = nullptr; // null for native classes
    int32_t classID = 0;
    uint32_t entryCount = 0;
    PropertyCurveEntry* entries = nullptr;
};

// The process's custom animated-property bindings, by custom type, and the field tables of the
// classes curves have been bound on. Created by a start-up entry before any class initializes,
// so that the classes' initialization registers their bindings. Main thread only.
class AnimationBindingRegistry final : public IAnimationBindingRegistry
{
public:
    static constexpr int kCustomBindingCount = 25;
    static constexpr int kClassTableCount = 235;

    AnimationBindingRegistry();
    ~AnimationBindingRegistry() override;
    AnimationBindingRegistry(const AnimationBindingRegistry&) = delete;
    AnimationBindingRegistry& operator=(const AnimationBindingRegistry&) = delete;

    // Replaces the binding of the custom type; a custom type of 25 or more is refused.
    void RegisterBinding(int classID, int customBindingType, const IAnimationBinding* binding) override;
    const IAnimationBinding* GetBinding(int customType) const;

    // Binds a float curve of the transform's game object. The Animator's own curves (class 95)
    // drive controller parameters: they report a float and stay unbound. A game object's
    // "m_IsActive" binds below the root only. Returns the value class, kBoundNothing when
    // nothing was bound (the target then stays as it came, unbound).
    int BindFloatCurve(const GenericBinding& binding, Transform& transform, CurveTarget& target);
    // Object references exist through custom bindings only.
    int BindObjectReferenceCurve(const GenericBinding& binding, Transform& transform, CurveTarget& target);

    // Frees the script tables (native tables stay).
    void ClearScriptPropertyTables();
    int GetClassTableCount() const;
    int GetScriptTableCount() const { return static_cast<int>(m_ScriptTables.size()); }

private:
    struct Registration
    {
        int32_t classID;
        int32_t customType;
    };

    int BindCustomCurve(const GenericBinding& binding, Transform& transform, CurveTarget& target);
    int BindComponentPropertyCurve(const GenericBinding& binding, Transform& transform, CurveTarget& target);
    int BindScriptPropertyCurve(const GenericBinding& binding, Transform& transform, CurveTarget& target);

    dynamic_array<Registration> m_Registrations{kMemDynamicArray};
    const IAnimationBinding* m_Bindings[kCustomBindingCount] = {};
    PropertyCurveTable* m_ClassTables[kClassTableCount] = {};
    dynamic_array<PropertyCurveTable*> m_ScriptTables{kMemDynamicArray};
    uint32_t m_IsActiveHash;
};

// The registry the start-up entry made, as its own type; null outside start-up and shutdown.
AnimationBindingRegistry* GetAnimatorBindingRegistry();
// The start-up entry's two steps: make and publish the registry, with ClearAnimatorScriptPropertyTables
// in the global "didChangeAnimationBindings" callbacks; and take both back and free it.
void CreateAnimationBindingRegistry();
void DestroyAnimationBindingRegistry();
// The published registry's script tables freed, when there is one.
void ClearAnimatorScriptPropertyTables();
