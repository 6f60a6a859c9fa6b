/*
 * Builds the world the animation tests run in. A global environment starts the object model once
 * for the whole program, with the classes supplied here. Each test then gets its own time manager,
 * and the objects it makes are tracked by instance ID and deleted in TearDown. The curve helpers
 * turn plain keys into curves and add them to a clip, announcing each change so that states bound
 * to the clip reread it.
 */
#include "LegacyAnimationFixture.h"

#include <algorithm>

#include "LogCapture.h"
#include "Runtime/Animation/LegacyAnimationModule.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Camera/Culling/SceneSettings.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Filters/MeshRenderer.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Filters/SkinnedMeshRenderer.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/MessageIdentifier.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Textures/Sprite.h"
#include "Support/ObjectModelStartup.h"

// The names given here are the attribute names curves bind to, such as "speed"; renaming one
// breaks the tests that use it. The record of wake-ups is left out because it is no serialized
// data.
template<class TransferFunction>
void AnimatedFields::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(speed, "speed");
    transfer.Transfer(flag, "flag");
    transfer.Transfer(byteAsBool, "byteAsBool", kMetaFlagIntegerAsBool);
    transfer.Transfer(plainByte, "plainByte");
    // The single-byte fields above can leave the stream at an odd offset; this pads it before the
    // four-byte integer.
    transfer.Align();
    transfer.Transfer(count, "count");
    transfer.Transfer(material, "material");
    transfer.Transfer(sprite, "sprite");
}

IMPLEMENT_OBJECT_SERIALIZE(AnimatedFields)

std::vector<std::pair<std::string, int>> AnimatedFields::s_TransformChanges;

// Runs when the class is registered. The record it fills is static, so entries stay from one test
// to the next until a test clears them.
void AnimatedFields::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnTransformChanged, [](Object* receiver, int, MessageData& data) {
        // A component that is attached to no game object is recorded under an empty name.
        const Tamso::GameObject* const gameObject = static_cast<AnimatedFields*>(receiver)->GetGameObject();
        s_TransformChanges.emplace_back(gameObject != nullptr ? gameObject->GetName() : "", static_cast<int>(data.data));
    });
}

namespace
{
// Base classes come ahead of the classes built on them, for example Collider before
// SphereCollider.
void SupplyLegacyAnimationTestClasses()
{
    RegisterSceneClasses();
    RegisterSceneSettingsClass();
    RegisterRendererClass();
    RegisterMeshRendererClass();
    RegisterShaderClass();
    Tamso::RegisterMaterialClass();
    RegisterMeshClass();
    RegisterSkinnedMeshRendererClass();
    RegisterClassImplementation<Sprite>();
    RegisterClassImplementation<Collider>();
    RegisterClassImplementation<SphereCollider>();
    RegisterClassImplementation<CapsuleCollider>();
    SupplyLegacyAnimationClassImplementations();
    RegisterClassImplementation<AnimatedFields>(&AnimatedFields::InitializeClass);
    RegisterTimeManagerClass();
}

// The object model with the scene, renderer, material and animation classes.
class LegacyAnimationEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // Lives until SetUp returns, so it captures the log of the startup; nothing reads it.
        const LogCapture quiet;
        TestSupport::StartObjectModel({&SupplyLegacyAnimationTestClasses}, {&CreateMessageHandler, &FinishMessageRegistration});
    }
    void TearDown() override { TestSupport::StopObjectModel(); }
};

// Initialised before main runs, which puts the environment in place before the first test.
// GoogleTest takes ownership of the object and deletes it.
const testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new LegacyAnimationEnvironment);

// Slopes of straight segments between neighbours; the ends take their one neighbour's.
template<class T>
AnimationCurveTpl<T> KeysWithLinearSlopes(std::initializer_list<std::pair<float, T>> keys)
{
    AnimationCurveTpl<T> curve;
    std::vector<KeyframeTpl<T>> frames;
    for (const auto& [time, value] : keys)
        frames.emplace_back(time, value);
    // Written as i + 1 < size because size - 1 would wrap round to a huge number for an empty
    // list.
    for (size_t i = 0; i + 1 < frames.size(); ++i)
    {
        // Keys have to be in ascending order of time; two keys at the same time make dt 0 and the
        // slope not finite.
        const float dt = frames[i + 1].time - frames[i].time;
        // Keys (0, -2) and (1, 2) give (2 + 2) * (1 / 1) = 4. Multiplying by the reciprocal asks
        // of T just a difference and a scaling, so it serves floats, vectors and quaternions
        // alike.
        const T slope = (frames[i + 1].value - frames[i].value) * (1.0f / dt);
        // A segment sets the outgoing slope of its left key and the incoming one of its right key,
        // so an inner key can have a corner.
        frames[i].outSlope = slope;
        frames[i + 1].inSlope = slope;
    }
    if (!frames.empty())
    {
        // Comes after the loop, which sets the slopes copied here. With a single key, front and
        // back are the same frame and its slopes keep their initial values.
        frames.front().inSlope = frames.front().outSlope;
        frames.back().outSlope = frames.back().inSlope;
    }
    curve.AssignKeys(frames.data(), frames.data() + frames.size());
    return curve;
}
}

void LegacyAnimationTest::SetUp()
{
    // Held by its own pointer and not tracked, since TearDown removes it ahead of the other
    // objects.
    m_Time = static_cast<TimeManager*>(Object::Produce(ClassID(TimeManager), 0, kMemBaseObject, kCreateObjectDefault));
    // Code under test finds the game time through this slot, so states and tests read the same
    // clock.
    SetManagerPtrInContext(kTimeManagerSlot, m_Time);
}

void LegacyAnimationTest::AdvanceGameTime(int framesPerSecond)
{
    // A capture rate fixes the length of a frame whatever the real time: a rate of 10 moves the
    // clock by 0.1 s.
    m_Time->SetCaptureFramerate(framesPerSecond);
    m_Time->Update();
}

double LegacyAnimationTest::GameTime() const
{
    return m_Time->GetCurTime();
}

void LegacyAnimationTest::TearDown()
{
    // Emptied before the manager is deleted, so that nothing run by the deletions below finds a
    // dangling pointer.
    SetManagerPtrInContext(kTimeManagerSlot, nullptr);
    DeleteObject(m_Time);
    m_Time = nullptr;
    // Newest first: components go before their game object, and children made by MakeChild before
    // their parent.
    for (auto instanceID = m_Objects.rbegin(); instanceID != m_Objects.rend(); ++instanceID)
    {
        // An object may be gone already, destroyed by the test or along with another one; the
        // lookup then gives null and the ID is skipped.
        if (Object* const object = Object::IDToPointer(*instanceID))
            DeleteObject(object);
    }
    m_Objects.clear();
    // Comes last, so that transform changes still pending after the deletions do not reach the
    // next test.
    Renderer::FlushTransformChanges();
}

Object& LegacyAnimationTest::Track(Object& object)
{
    // Keeps the ID and not the pointer, which would dangle once a test destroys the object. The
    // reference is handed back so that a creation call can be wrapped in place.
    m_Objects.push_back(object.GetInstanceID());
    return object;
}

void LegacyAnimationTest::DestroyNow(Object& object)
{
    // The ID stays in the list; TearDown finds no object for it and moves on.
    DestroyObjectWithChecks(&object, true);
}

// The class ID has to name a component class, as the cast is unchecked. Reset comes first, and the
// component is attached before it is woken, so that it can already reach its game object when it
// wakes.
Tamso::Component& LegacyAnimationTest::AddComponentOfClass(Tamso::GameObject& gameObject, int classID)
{
    Tamso::Component& component =
        static_cast<Tamso::Component&>(Track(*Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault)));
    component.Reset();
    gameObject.AddComponentInternal(&component);
    component.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return component;
}

Tamso::GameObject& LegacyAnimationTest::MakeGameObject(const char* name)
{
    Tamso::GameObject& gameObject =
        static_cast<Tamso::GameObject&>(Track(*Tamso::NewGameObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject)));
    gameObject.SetName(name);
    // Added before Activate, so that the object already has its transform when it becomes active.
    AddComponent<Transform>(gameObject);
    gameObject.Activate();
    return gameObject;
}

Transform& LegacyAnimationTest::MakeChild(Transform& parent, const char* name)
{
    // The child is tracked after its parent, which the reverse deletion in TearDown relies on.
    Transform& child = *MakeGameObject(name).GetTransform();
    child.SetParent(&parent);
    return child;
}

AnimationClip& LegacyAnimationTest::MakeClip(const char* name)
{
    AnimationClip& clip = static_cast<AnimationClip&>(Track(*Object::Produce(ClassID(AnimationClip), 0, kMemBaseObject, kCreateObjectDefault)));
    clip.SetName(name);
    return clip;
}

Tamso::Material& LegacyAnimationTest::MakeMaterial()
{
    Tamso::Material& material =
        static_cast<Tamso::Material&>(Track(*Tamso::Material::CreateMaterialObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject)));
    FastPropertyName color;
    color.Init("_Color");
    FastPropertyName glossiness;
    glossiness.Init("_Glossiness");
    FastPropertyName mainTex;
    mainTex.Init("_MainTex");
    // A reference into the material: the properties are stored directly, since there is no shader
    // to supply them.
    Tamso::TamsoPropertySheet& saved = material.GetSavedProperties();
    saved.m_Colors[color] = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    saved.m_Floats[glossiness] = 0.0f;
    saved.m_TexEnvs[mainTex] = Tamso::TamsoTexEnv();
    return material;
}

AnimationCurve FloatKeys(std::initializer_list<std::pair<float, float>> keys)
{
    return KeysWithLinearSlopes<float>(keys);
}

AnimationCurveVec3 VectorKeys(std::initializer_list<std::pair<float, Vector3f>> keys)
{
    return KeysWithLinearSlopes<Vector3f>(keys);
}

AnimationCurveQuat RotationKeys(std::initializer_list<std::pair<float, Quaternionf>> keys)
{
    // Slopes are taken for each component and the keys go in as given, so a test can store
    // quaternions of length 0 or 2.
    return KeysWithLinearSlopes<Quaternionf>(keys);
}

namespace
{
// The list must belong to the same clip, because that clip is the one announced as modified.
void AddVectorCurve(AnimationClip& clip, Vector3Curves& curves, const char* path, const AnimationCurveVec3& curve)
{
    Vector3Curve added;
    added.path = path;
    added.curve = curve;
    curves.push_back(added);
    // Called after the curve is in the list, so that listeners reread the clip with the new curve
    // included.
    clip.ClipWasModified();
}
}

void AddPositionCurve(AnimationClip& clip, const char* path, const AnimationCurveVec3& curve)
{
    AddVectorCurve(clip, clip.GetPositionCurves(), path, curve);
}

void AddScaleCurve(AnimationClip& clip, const char* path, const AnimationCurveVec3& curve)
{
    AddVectorCurve(clip, clip.GetScaleCurves(), path, curve);
}

void AddRotationCurve(AnimationClip& clip, const char* path, const AnimationCurveQuat& curve)
{
    QuaternionCurve added;
    added.path = path;
    added.curve = curve;
    clip.GetRotationCurves().push_back(added);
    clip.ClipWasModified();
}

// A float curve also needs a class and an attribute to find its target; for the position, scale
// and rotation curves above the path is enough.
void AddFloatCurve(AnimationClip& clip, const char* path, int classID, const char* attribute, const AnimationCurve& curve)
{
    FloatCurve added;
    added.path = path;
    added.classID = classID;
    added.attribute = attribute;
    added.curve = curve;
    clip.GetFloatCurves().push_back(added);
    clip.ClipWasModified();
}
