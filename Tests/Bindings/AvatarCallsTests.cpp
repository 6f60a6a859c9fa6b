/*
 * Builds humanoid avatars by calling BuildHumanAvatarForScript with managed arrays, then inspects
 * the native result or the logged message. The fixture creates a small body hierarchy and records
 * the name of each object, and those names become the human and skeleton arrays. Elements of the
 * arrays are written as raw memory at offsets asked of the runtime. SetUp has to run first,
 * because the name list, the game object and the spine pointer are filled there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "Bindings/Animation/AvatarCalls.h"
#include "LogCapture.h"
#include "Runtime/Animation/Avatar/Avatar.h"
#include "Runtime/Animation/Eval/Human/AvatarConstant.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Host/MonoManager.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Support/SceneObjectsScope.h"

// The humanoid build of a script's description: the managed bone arrays are read field by field
// (8-byte references here) and the build runs over the game object's hierarchy.
namespace
{
// Searches the image of the engine assembly, so scripting must already be started; a name that is
// not found gives null.
MonoClass* ProbeClass(const char* name)
{
    return mono_class_from_name(GetMonoManager().GetScriptImage(MonoManager::kEngineAssembly), "TamsoEngine", name);
}

// Writes one field of an array element, found by name so the reader's own field walk is checked.
class ElementWriter
{
public:
    // The stride comes from the array's own element class, not from klass. This lets klass be a
    // struct nested in the element, with base as the offset of that struct inside it.
    ElementWriter(MonoArray* array, size_t index, MonoClass* klass, int base = 0)
        : m_Element(mono_array_addr_with_size(array, mono_array_element_size(mono_object_get_class(reinterpret_cast<MonoObject*>(array))), index) + base),
          m_Class(klass)
    {
    }

    // The runtime counts a field's offset from the start of a boxed object, header included, while
    // array elements lie without headers. With a 16-byte header, a first field reported at 16 is
    // therefore at byte 0 of the element.
    char* At(const char* field) const
    {
        MonoClassField* const found = mono_class_get_field_from_name(m_Class, field);
        EXPECT_NE(found, nullptr) << field;
        return m_Element + (mono_field_get_offset(found) - int(sizeof(MonoObject)));
    }
    // The element is in the managed heap, so the reference goes in through the write barrier; a
    // plain copy could leave the collector unaware of it.
    void String(const char* field, const std::string& text) const
    {
        mono_gc_wbarrier_generic_store(At(field), reinterpret_cast<MonoObject*>(mono_string_new(mono_domain_get(), text.c_str())));
    }
    // Copies sizeof(T) bytes without conversion, so T must have exactly the managed field's size.
    // Only for fields without references, as no write barrier is involved.
    template<class T>
    void Value(const char* field, const T& value) const
    {
        std::memcpy(At(field), &value, sizeof(T));
    }

private:
    char* m_Element;
    MonoClass* m_Class;
};

// Angles in degrees; the checks below expect radians. The flag is a 32-bit integer because its
// bytes are copied straight into the managed field.
struct Limit
{
    Vector3f min, max;
    int32_t useDefaults;
};

class AvatarCallsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The scope is made before any object, and its clock stands still at time 0 and frame 0.
        m_Scene.emplace(TestSupport::FunctionGameClock{[] { return 0.0; }, [] { return 0; }});
        body = &CreateGameObject("Body", "Transform", nullptr);
        Transform& hips = Add(*body->GetTransform(), "Hips");
        for (const std::string side : {"Left", "Right"})
        {
            // The innermost Add runs first and returns the new child, so each call hangs the next
            // bone below it: Hips, UpperLeg, LowerLeg, Foot. The arms need m_Spine, which was set
            // while Hips was added.
            Add(Add(Add(hips, side + "UpperLeg"), side + "LowerLeg"), side + "Foot");
            Add(Add(Add(*m_Spine, side + "UpperArm"), side + "LowerArm"), side + "Hand");
        }
        Add(*m_Spine, "Head");
    }
    void TearDown() override { m_Scene.reset(); }

    // Records the name before going deeper, so names lists parents ahead of their children: Body,
    // Hips, Spine, then the left leg and arm.
    Transform& Add(Transform& parent, const std::string& name)
    {
        Tamso::GameObject& child = CreateGameObject(name.c_str(), "Transform", nullptr);
        child.GetTransform()->SetParent(&parent);
        names.push_back(name);
        // Adding the hips adds the spine as well, through one nested call that does not come back
        // here since its name differs.
        if (name == "Hips")
            m_Spine = &Add(*child.GetTransform(), "Spine");
        return *child.GetTransform();
    }

    // The same string serves as transform name and human name, so each listed bone maps to the
    // object of that name. All bones share one limit.
    MonoArray* HumanBones(const std::vector<std::string>& bones, const Limit& limit) const
    {
        MonoClass* const boneClass = ProbeClass("BindingProbeHumanBone");
        MonoClass* const limitClass = ProbeClass("BindingProbeHumanLimit");
        MonoArray* const array = mono_array_new(mono_domain_get(), boneClass, bones.size());
        // The limit struct is stored inline in the bone struct. Its offset, less the object
        // header, becomes the base for a second writer that looks fields up in the limit's class.
        const int limitBase = mono_field_get_offset(mono_class_get_field_from_name(boneClass, "limit")) - int(sizeof(MonoObject));
        for (size_t i = 0; i < bones.size(); ++i)
        {
            const ElementWriter bone(array, i, boneClass);
            bone.String("transformName", bones[i]);
            bone.String("humanName", bones[i]);
            const ElementWriter limits(array, i, limitClass, limitBase);
            limits.Value("min", limit.min);
            limits.Value("max", limit.max);
            limits.Value("useDefaultValues", limit.useDefaults);
        }
        return array;
    }

    // Every bone sits 0.1 above its parent with no rotation and unit scale, except Hips, whose
    // position the caller picks so that a test can recognise it in the built pose.
    MonoArray* SkeletonBones(const std::vector<std::string>& bones, Vector3f hipsPosition) const
    {
        MonoClass* const boneClass = ProbeClass("BindingProbeSkeletonBone");
        MonoArray* const array = mono_array_new(mono_domain_get(), boneClass, bones.size());
        for (size_t i = 0; i < bones.size(); ++i)
        {
            const ElementWriter bone(array, i, boneClass);
            bone.String("name", bones[i]);
            bone.Value("position", bones[i] == "Hips" ? hipsPosition : Vector3f(0, 0.1f, 0));
            bone.Value("rotation", Quaternionf(0, 0, 0, 1));
            bone.Value("scale", Vector3f(1, 1, 1));
            bone.Value("transformModified", int32_t(1));
        }
        return array;
    }

    // A null human array is allowed and stands for a description without human bones. Of the
    // numeric parameters only the arm twist varies between tests.
    Avatar* Build(MonoArray* human, MonoArray* skeleton, float armTwist = 0.5f)
    {
        const ScriptingObjectArg<Tamso::GameObject> gameObject(AsMono(GetOrCreateScriptingWrapper(body)));
        return BuildHumanAvatarForScript(gameObject, AsScripting(human), AsScripting(skeleton), armTwist, 0.5f, 0.5f, 0.5f, 0.05f,
                                         0.05f, 0.0f);
    }

    // Leaves out the first name, Body, which is the root object and no human bone.
    std::vector<std::string> HumanNames() const { return {names.begin() + 1, names.end()}; }
    // Takes two steps: the human bone gives a node of the human skeleton, and that node gives the
    // index in the avatar's whole skeleton, which is what the avatar's pose is indexed by.
    static int32_t Node(const velmoro::AvatarConstant& constant, int32_t humanBone)
    {
        const velmoro::Human& human = *constant.m_Human;
        return constant.m_HumanSkeletonIndexArray[human.m_HumanBoneIndex[humanBone]];
    }

    Tamso::GameObject* body = nullptr;
    // Starts with the root's name because SetUp creates the root directly, without Add.
    std::vector<std::string> names{"Body"};

private:
    std::optional<TestSupport::SceneObjectsScope> m_Scene;
    Transform* m_Spine = nullptr;
};

TEST_F(AvatarCallsTest, AHumanDescriptionFromScriptsBuildsAHumanWithItsLimitsPoseAndParameters)
{
    const Limit limit{{-40, -30, -20}, {40, 30, 20}, 0};
    // The twist of 0.25 differs from Build's default of 0.5, and the hips height of 0.9 from the
    // 0.1 of other bones, so neither check can pass on a value taken from elsewhere.
    Avatar* const avatar = Build(HumanBones(HumanNames(), limit), SkeletonBones(names, {0, 0.9f, 0}), 0.25f);
    ASSERT_NE(avatar, nullptr);
    ASSERT_TRUE(avatar->IsValid());
    ASSERT_TRUE(avatar->IsHuman());
    const velmoro::AvatarConstant& constant = *avatar->GetAsset();
    const velmoro::Human& human = *constant.m_Human;
    EXPECT_EQ(human.m_ArmTwist, 0.25f);
    EXPECT_EQ(constant.m_AvatarSkeletonPose->m_X[Node(constant, velmoro::kHips)].t.y, 0.9f);
    const velmoro::Skeleton& skeleton = *human.m_Skeleton;
    const velmoro::Axes& arm = skeleton.m_AxesArray[skeleton.m_Node[human.m_HumanBoneIndex[velmoro::kLeftUpperArm]].m_AxesId];
    // Degrees become radians: -40 * pi / 180 is -0.698132, and 20 * pi / 180 is 0.349066.
    EXPECT_NEAR(arm.m_Limit.m_Min.x, -0.698132f, 1e-5f);
    EXPECT_NEAR(arm.m_Limit.m_Max.z, 0.349066f, 1e-5f);
}

// Both builds get the same limits of one degree either way and differ only in the flag. With the
// flag at 0 the minimum is -1 degree, or -0.0174533 radians; with it at 1 the minimum must lie
// more than 0.1 radians from that.
TEST_F(AvatarCallsTest, LimitsThatUseTheDefaultsKeepTheBonesOwn)
{
    Avatar* const withDefaults = Build(HumanBones(HumanNames(), {{-1, -1, -1}, {1, 1, 1}, 1}), SkeletonBones(names, {0, 1, 0}));
    Avatar* const modified = Build(HumanBones(HumanNames(), {{-1, -1, -1}, {1, 1, 1}, 0}), SkeletonBones(names, {0, 1, 0}));
    ASSERT_TRUE(withDefaults->IsHuman() && modified->IsHuman());
    const auto minX = [](const Avatar& avatar) {
        const velmoro::Human& human = *avatar.GetAsset()->m_Human;
        const velmoro::Skeleton& skeleton = *human.m_Skeleton;
        return skeleton.m_AxesArray[skeleton.m_Node[human.m_HumanBoneIndex[velmoro::kLeftUpperLeg]].m_AxesId].m_Limit.m_Min.x;
    };
    EXPECT_NEAR(minX(*modified), -0.0174533f, 1e-6f);
    EXPECT_GT(std::abs(minX(*withDefaults) - minX(*modified)), 0.1f);
}

struct FailureCase
{
    const char* name;
    bool withHumanBones;
    bool skeletonWithBody;
    const char* message;
};

// A null array lacks every human bone, and Hips is the one reported. In the second case the
// skeleton starts at Hips, so the parent of the hips is absent from it.
const FailureCase kFailureCases[] = {
    {"NullHumanBones", false, true, "AvatarBuilder 'Body': Required human bone 'Hips' not found"},
    {"SkeletonWithoutHipsParent", true, false, "AvatarBuilder 'Body': Hips bone parent 'Body' must be included in the HumanDescription Skeleton"},
};

class AvatarCallsFailure : public AvatarCallsTest, public testing::WithParamInterface<FailureCase>
{
};

// A failed build still returns an avatar object, so callers have to ask IsValid rather than test
// for null. The second count shows that the expected message is the only one from the builder.
TEST_P(AvatarCallsFailure, LogsTheBuildersMessageAndGivesAnAvatarThatIsNotValid)
{
    const FailureCase& failure = GetParam();
    std::vector<std::string> skeleton = names;
    if (!failure.skeletonWithBody)
        skeleton.erase(skeleton.begin());
    // Has to exist before Build, which is what writes the messages.
    LogCapture log;
    Avatar* const avatar = Build(failure.withHumanBones ? HumanBones(HumanNames(), {{}, {}, 1}) : nullptr, SkeletonBones(skeleton, {0, 1, 0}));
    ASSERT_NE(avatar, nullptr);
    EXPECT_FALSE(avatar->IsValid());
    EXPECT_EQ(log.Count(failure.message), 1) << log.Text();
    EXPECT_EQ(log.Count("AvatarBuilder"), 1) << log.Text();
}

INSTANTIATE_TEST_SUITE_P(Cases, AvatarCallsFailure, testing::ValuesIn(kFailureCases),
                         [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });
}
