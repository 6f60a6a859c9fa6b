#pragma once

#include <cstdint>
#include <map>

#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/BaseClasses/ScriptingTypes.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

class CurveIDLookup;
class Object;
class Transform;
class TypeTree;
struct CurveID;

// How a float reaches a bound value: the low four bits of AnimationBoundCurve::type. The upper
// bits carry what the kind needs (a blend-shape channel; a shader property and a component).
enum AnimationBindType : uint32_t
{
    kBindUnbound = 0,
    kBindLocalPosition = 1,       // a transform's local position (three floats)
    kBindLocalRotation = 2,       // a transform's local rotation (x, y, z, w)
    kBindLocalScale = 3,          // a transform's local scale (three floats)
    kBindFloat = 5,               // a float field
    kBindBool = 6,                // a bool field, or a byte field stored as a bool
    kBindBlendShape = 7,          // a skinned mesh renderer's channel weight; channel in bits 4 and up
    kBindGameObjectActive = 8,    // the game object's own active flag
    kBindMaterialReference = 9,   // a material field; never written from a float
    kBindSpriteReference = 10,    // a sprite field; never written from a float
    kBindMaterialFloat = 11,      // a renderer material's float property; property in bits 4-23
    kBindMaterialVector = 12,     // one component (bits 28-31) of a colour or vector property
    kBindMaterialPlacement = 13   // one component of a texture's scale (0, 1) and offset (2, 3)
};

inline constexpr uint32_t kBindTypeMask = 0xF;

// One animated value of a hierarchy bound to what holds it. An unbound record is all zero.
struct AnimationBoundCurve
{
    int32_t targetInstanceID = 0;
    // Transform channels and native fields: the value's address. A material property: the
    // material index. A field of a script's managed instance: its byte offset in the instance.
    void* value = nullptr;
    uint32_t type = kBindUnbound;
    // Which slots of the component's active-state cache drive the value.
    uint32_t stateMask = 0;
    Object* target = nullptr;
    // Set for a field of a script's managed instance: the class the offset belongs to. Each
    // write finds the instance the script component has then, of that class, or writes nothing.
    ScriptingClassPtr managedClass = nullptr;

    uint32_t GetKind() const { return type & kBindTypeMask; }
    bool IsTransformChannel() const { return GetKind() >= kBindLocalPosition && GetKind() <= kBindLocalScale; }
};

typedef dynamic_array<AnimationBoundCurve> AnimationBoundCurves;
typedef dynamic_array<Transform*> AnimatedTransforms;

// The transform channels a curve binding may animate, as the transform-changed flags name them.
enum AnimatedChannelMask : uint32_t
{
    kAnimatesPosition = 1,
    kAnimatesRotation = 2,
    kAnimatesScale = 8
};

// Binds clip curves to the hierarchy below a root: transform channels, serialized float and
// bool fields of components and scripts, blend-shape weights, active flags and material
// properties. One process-wide object, made at engine start-up; it keeps the type tree of the
// first object of each class it binds a field of (script components get a fresh one each time).
// Main thread only.
class AnimationBinder
{
public:
    AnimationBinder() = default;
    ~AnimationBinder();
    AnimationBinder(const AnimationBinder&) = delete;
    AnimationBinder& operator=(const AnimationBinder&) = delete;

    // True and out filled when the target exists below root and its attribute is understood;
    // false otherwise, out untouched. The state mask of out is left as it was.
    bool BindCurve(const CurveID& id, AnimationBoundCurve& out, Transform& root);
    // One record per ID of the set, at the ID's index, unbound where binding fails; roots gets
    // the topmost transforms with bound channels and mask the channels bound (AnimatedChannelMask).
    void BindCurves(const CurveIDLookup& ids, Transform& root, AnimationBoundCurves& out, AnimatedTransforms& roots,
                    uint32_t& mask);

    // The classes whose type trees are kept.
    int GetCachedTypeTreeCount() const { return static_cast<int>(m_TypeTrees.size()); }

private:
    typedef std::map<int, OwnedPtr<TypeTree, kMemAnimation>, std::less<int>,
                     stl_allocator<std::pair<const int, OwnedPtr<TypeTree, kMemAnimation>>, kMemAnimation>>
        TypeTreeCache;

    bool BindAttribute(int classID, Object& target, const char* attribute, AnimationBoundCurve& out);
    bool BindSerializedField(int classID, Object& target, const char* attribute, AnimationBoundCurve& out);
    const TypeTree& GetCachedTypeTree(Object& target);

    TypeTreeCache m_TypeTrees;
};

AnimationBinder& GetAnimationBinder();

// Writes a float into the bound value by its kind; false when nothing was written (unbound,
// object references, a material index past the renderer's materials, a script instance that is
// gone or of another class).
bool SetFloatValue(const AnimationBoundCurve& bound, float value);
// A float or bool field was written behind its owner's back: wakes the owner with awake mode 0.
// Nothing for other kinds.
void NotifyPropertyChanged(const AnimationBoundCurve& bound);

// The transform paths of a hierarchy by the CRC-32 of their bytes.
typedef std::map<uint32_t, EngineString, std::less<uint32_t>, stl_allocator<std::pair<const uint32_t, EngineString>, kMemAnimation>>
    PathHashTable;
// The CRC-32 of the path (as zlib computes it); the table gets the pair unless the value is
// already in it.
uint32_t AddPathHash(PathHashTable& table, const char* path);
