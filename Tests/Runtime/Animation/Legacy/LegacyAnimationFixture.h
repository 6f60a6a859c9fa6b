#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Scene/Component.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/Files/PPtr.h"

class Sprite;
class TimeManager;
namespace Tamso
{
class Material;
}

// A component with one field of each kind the curve binding knows, and a record of its
// wake-ups. It stands in the class ID of the light, which this program has no other use for.
class AnimatedFields : public Tamso::Component
{
    DECLARE_OBJECT_SERIALIZE()

public:
    typedef Tamso::Component Super;
    static constexpr int kClassID = ClassID(Light);
    AnimatedFields(MemLabelId label, ObjectCreationMode mode) : Tamso::Component(label, mode) {}
    int GetClassIDVirtual() const override { return kClassID; }
    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override { awakeModes.push_back(awakeMode); }
    // Records the transform-changed messages of its game object.
    static void InitializeClass();

    float speed = 0.0f;
    bool flag = false;
    uint8_t byteAsBool = 0;  // stored with the integer-as-bool flag
    uint8_t plainByte = 0;
    int32_t count = 0;
    PPtr<Tamso::Material> material;
    PPtr<Sprite> sprite;
    std::vector<int> awakeModes;
    // (receiver's game object name, flags) of every transform-changed message, in order.
    static std::vector<std::pair<std::string, int>> s_TransformChanges;
};

// Hierarchies, clips and materials made from code, deleted at the end of each test.
class LegacyAnimationTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The game time of the time manager the test owns, moved forward by one frame of the rate.
    void AdvanceGameTime(int framesPerSecond);
    double GameTime() const;
    TimeManager& Time() { return *m_Time; }

    // A game object with a transform, active.
    Tamso::GameObject& MakeGameObject(const char* name);
    // A game object with a transform below parent.
    Transform& MakeChild(Transform& parent, const char* name);
    Tamso::Component& AddComponentOfClass(Tamso::GameObject& gameObject, int classID);
    template<class T>
    T& AddComponent(Tamso::GameObject& gameObject)
    {
        return static_cast<T&>(AddComponentOfClass(gameObject, T::kClassID));
    }
    AnimationClip& MakeClip(const char* name = "Clip");
    // A material without shader whose saved properties hold "_Color" (white), "_Glossiness"
    // (0) and "_MainTex" (scale 1, offset 0).
    Tamso::Material& MakeMaterial();
    Object& Track(Object& object);
    // Destroys an object now (a game object with its components and children).
    void DestroyNow(Object& object);

private:
    // By instance ID: a test may destroy what it made.
    std::vector<int> m_Objects;
    TimeManager* m_Time = nullptr;
};

// Curves from (time, value) keys with slopes from their neighbours, as an artist's straight
// segments would have them.
AnimationCurve FloatKeys(std::initializer_list<std::pair<float, float>> keys);
AnimationCurveVec3 VectorKeys(std::initializer_list<std::pair<float, Vector3f>> keys);
AnimationCurveQuat RotationKeys(std::initializer_list<std::pair<float, Quaternionf>> keys);

// Adds curves to a clip and announces the change.
void AddPositionCurve(AnimationClip& clip, const char* path, const AnimationCurveVec3& curve);
void AddScaleCurve(AnimationClip& clip, const char* path, const AnimationCurveVec3& curve);
void AddRotationCurve(AnimationClip& clip, const char* path, const AnimationCurveQuat& curve);
void AddFloatCurve(AnimationClip& clip, const char* path, int classID, const char* attribute, const AnimationCurve& curve);
