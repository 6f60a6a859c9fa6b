#pragma once

#include <string>
#include <vector>

#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Controllers/AnimatorController.h"
#include "Runtime/Animation/Avatar/Avatar.h"
#include "Runtime/Animation/Avatar/AvatarBuilder.h"
#include "Runtime/Animation/Eval/Controller/ControllerConstant.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/ComponentAddRemove.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/CRC32.h"
#include "ScriptComponentFixture.h"
#include "Support/SerializeRoundTrip.h"
#include "Tests/Runtime/Animation/Controller/ClipControllerBuilder.h"
#include "Tests/Runtime/Animation/MinimalHumanoid.h"
#include "Tests/Runtime/Animation/StoredClip.h"

// A field of the component's script instance.
template<class T>
T ScriptFieldValue(MonoBehaviour& behaviour, const char* name)
{
    MonoObject* const object = AsMono(behaviour.GetInstance());
    T value{};
    mono_field_get_value(object, mono_class_get_field_from_name(mono_object_get_class(object), name), &value);
    return value;
}

// Animators on game objects with scripts: a humanoid "Body" of the fifteen required bones with
// its avatar, and controllers of one state per layer that move a transform by a generic clip.
// The assets are deleted at the end, the scene objects with the scene.
class ScriptedAnimatorTest : public ScriptComponentTest
{
protected:
    static uint32_t TextHash(const std::string& text)
    {
        return CRC32End(CRC32Update(CRC32Begin(), text.data(), text.size()));
    }
    // How many entries of the trace are `entry`.
    static int TraceCount(const std::string& trace, const std::string& entry)
    {
        int count = 0;
        for (size_t at = trace.find(entry + ";"); at != std::string::npos; at = trace.find(entry + ";", at + 1))
        {
            if (at == 0 || trace[at - 1] == ';')
                ++count;
        }
        return count;
    }

    void SetUp() override
    {
        ScriptComponentTest::SetUp();
        body = &MakeGameObject("Body");
        AddMinimalHumanoidBones(*body->GetTransform(), [this](Transform& parent, const std::string& name, Vector3f position) -> Transform& {
            return Add(parent, name, position);
        });
        HumanDescription description;
        for (const std::string& name : m_Names)
            description.human.push_back({name.c_str(), name.c_str(), HumanLimitDescription()});
        avatar = Make<Avatar>();
        ASSERT_EQ(AvatarBuilder::BuildAvatar(*avatar, *body, description, AvatarBuilder::kHumanoid, AvatarBuilder::kReadTransformPose), "");
    }
    void TearDown() override
    {
        // The scene's objects are deleted without being deactivated: its Animators leave the
        // manager's lists first, so that no later test's pass finds them there.
        dynamic_array<int> animators(kMemTempAlloc);
        Object::FindAllDerivedObjects(ClassID(Animator), &animators, 0);
        for (const int instanceID : animators)
        {
            if (Animator* const animator = static_cast<Animator*>(Object::IDToPointer(instanceID)))
                animator->SetEnabled(false);
        }
        for (auto object = m_Made.rbegin(); object != m_Made.rend(); ++object)
            DestroyAndDeleteObject(*object);
        ScriptComponentTest::TearDown();
    }

    template<class T>
    T* Make()
    {
        T* const object = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Made.push_back(object);
        return object;
    }

    Transform& Add(Transform& parent, const std::string& name, Vector3f position)
    {
        Transform& child = *MakeGameObject(name.c_str()).GetTransform();
        child.SetParent(&parent);
        child.SetLocalPosition(position);
        m_Names.push_back(name);
        return child;
    }

    // One state per layer, each playing a clip that moves the transform at `path` along x; IK
    // passes as given.
    AnimatorController& Controller(const std::vector<bool>& ikPasses, const std::string& path = "Hips")
    {
        StoredClip stored;
        stored.animationType = 2;
        stored.genericBindings = {{TextHash(path), 1, 0, 4, 0, 0}};
        stored.constantValues = {};
        stored.slotCurves = {};
        stored.deltaCount = 3;
        return Controller(ikPasses, std::vector<StoredClip>(ikPasses.size(), stored));
    }
    // One state per layer, layer l playing clip l.
    AnimatorController& Controller(const std::vector<bool>& ikPasses, const std::vector<StoredClip>& stored)
    {
        AnimatorController& controller = *Make<AnimatorController>();
        velmoro::ControllerConstant* const constant =
            BuildClipController(controller.GetAllocator(), std::vector<uint32_t>(ikPasses.size(), 1));
        for (size_t l = 0; l < ikPasses.size(); ++l)
            constant->m_LayerArray[l]->m_IKPass = ikPasses[l];
        controller.SetAsset(constant, 0);
        AnimationClipList clips(kMemAnimation);
        for (const StoredClip& each : stored)
        {
            AnimationClip& clip = *Make<AnimationClip>();
            ReadObject(clip, each.Bytes());
            clips.push_back(PPtr<AnimationClip>(&clip));
        }
        controller.SetAnimationClips(clips);
        controller.AwakeAfterLoad(kDidLoadFromDisk);
        return controller;
    }

    // An Animator added as AddComponent adds it, playing the controller through the avatar.
    Animator& AddAnimator(Tamso::GameObject& gameObject, AnimatorController& controller, Avatar* withAvatar = nullptr)
    {
        EngineString error;
        Animator& animator = *static_cast<Animator*>(AddComponent(gameObject, ClassID(Animator), nullptr, &error));
        EXPECT_TRUE(error.empty()) << error;
        animator.SetRuntimeAnimatorController(&controller);
        animator.SetAvatar(withAvatar);
        return animator;
    }

    static void SetObjectField(MonoBehaviour& behaviour, const char* name, Object& value)
    {
        MonoObject* const instance = AsMono(behaviour.GetInstance());
        MonoObject* const wrapper = AsMono(GetOrCreateScriptingWrapper(&value));
        mono_field_set_value(instance, mono_class_get_field_from_name(mono_object_get_class(instance), name), wrapper);
    }
    static void SetIntField(MonoBehaviour& behaviour, const char* name, int value)
    {
        MonoObject* const instance = AsMono(behaviour.GetInstance());
        mono_field_set_value(instance, mono_class_get_field_from_name(mono_object_get_class(instance), name), &value);
    }

    Tamso::GameObject* body = nullptr;
    Avatar* avatar = nullptr;

private:
    std::vector<std::string> m_Names;
    std::vector<Object*> m_Made;
};
