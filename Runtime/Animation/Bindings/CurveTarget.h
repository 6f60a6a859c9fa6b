#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/ScriptingTypes.h"

class IAnimationBinding;
class Object;

// How a bound curve's value reaches the scene.
enum class CurveTargetKind : int32_t
{
    Unbound = 0,
    Position = 1,  // a transform's local position
    Rotation = 2,  // a transform's local rotation
    Scale = 3,     // a transform's local scale
    Float = 5,     // a float field
    Bool = 6,      // a one-byte boolean field
    GameObjectActive = 7 // the game object's own active flag
    // any other value: a custom target written through its binding (the binding's index)
};

// Where and how one animated value is written each frame. A field of a native component holds
// its address; a field of a script holds its offset in the script's managed instance, which is
// looked up at each access (the instance may be made again or moved by the collector), together
// with the class the offset belongs to. A custom target holds a value of its binding's choosing.
struct CurveTarget
{
    uintptr_t address = 0;
    CurveTargetKind kind = CurveTargetKind::Unbound;
    const IAnimationBinding* binding = nullptr; // custom targets only
    Object* object = nullptr; // what is written to: destruction is matched against it
    ScriptingClassPtr scriptClass = nullptr; // set for a script field: address is an offset

    bool IsDirectField() const { return kind == CurveTargetKind::Float || kind == CurveTargetKind::Bool; }
    bool IsBound() const { return kind != CurveTargetKind::Unbound; }
};

// The value class a binding reports: a float, a boolean, or (object references) a class ID;
// -1 when nothing was bound.
inline constexpr int kBoundValueFloat = 100002;
inline constexpr int kBoundValueBool = 100001;
inline constexpr int kBoundNothing = -1;

// A boolean written from a float is true outside (-0.001, 0.001).
inline bool CurveValueAsBool(float value)
{
    return value > 0.001f || value < -0.001f;
}

// Reads and writes the value of a field, active flag or custom target (not transform targets):
// a boolean reads 1 or 0; a script field whose instance is gone or of another class reads 0 and
// takes nothing.
float ReadCurveTargetFloat(const CurveTarget& target);
void WriteCurveTargetFloat(const CurveTarget& target, float value);
// Custom object-reference targets only.
int ReadCurveTargetObjectReference(const CurveTarget& target);
void WriteCurveTargetObjectReference(const CurveTarget& target, int instanceID);

// Fields written in a run into one object wake it once, after the run, with mode 0, as a load
// does. Before a target's write, Before wakes the previous run's object when the target is a
// direct field of another one; Finish wakes the last run's. Each answers whether it woke an
// object, which may have run scripts; an object destroyed meanwhile is skipped.
class FieldRunWaker
{
public:
    bool Before(const CurveTarget& target);
    bool Finish();

private:
    int m_Owner = 0; // instance ID of the current run's object
};
