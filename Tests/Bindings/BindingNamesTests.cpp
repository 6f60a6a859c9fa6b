/*
 * Tests the internal calls that the player registers for the engine assembly: their names, their
 * order and the layouts of their value structs. Two sources feed the tests: the names the assembly
 * declares and the binding groups the player registers. One test requires the two to match, so the
 * tests that pin script names only look in the declared list, while the order tests read single
 * groups and compare them with lists written out here. A global environment starts scripting
 * before the tests run. The last test feeds made-up data to the comparison that the first one
 * relies on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "BindingChecks.h"
#include "Bindings/AllInternalCalls.h"
#include "Classes/App/InternalCalls.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"
#include "Support/ScriptingStartup.h"

namespace
{
// The player's internal calls over the engine assembly the player ships.
class PlayerScriptingEnvironment : public testing::Environment
{
public:
    // GoogleTest calls this once, before the first test, so every test here shares one started
    // scripting runtime. A test that changed that runtime's state would change it for the tests
    // after it.
    void SetUp() override
    {
        // The registration function goes in with the directories and the assembly name, so the
        // calls are in place as part of starting up and no test registers them itself.
        TestSupport::StartScripting({&RegisterAllInternalCalls, TAMSO_TEST_CLASS_LIBRARY_DIR,
                                     TAMSO_TEST_MANAGED_DIR, TAMSO_TEST_DATA_DIR, "BindingSurvey.dll", nullptr});
    }
};

// The initializer is what matters here: it runs during static initialization and so registers the
// environment before RUN_ALL_TESTS is reached. GoogleTest takes ownership of the object and
// deletes it, so nothing here may delete it through this pointer.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new PlayerScriptingEnvironment);

// Joins the messages with a newline after each, so that a failed expectation prints one mismatch
// per line. An empty list gives an empty text.
std::string Lines(const std::vector<std::string>& messages)
{
    std::string text;
    for (const std::string& message : messages)
        text += message + "\n";
    return text;
}

// Ties the two sources together in both directions: a name only registered and a name only
// declared are both mismatches, as is a name registered twice.
TEST(BindingNames, ThePlayerRegistersExactlyTheInternalCallsOfTheEngineAssembly)
{
    // Declared names come from the checks helper, not from the binding groups, which keeps the two
    // sides of the comparison separate.
    const std::vector<std::string> declared = BindingChecks::DeclaredEngineInternalCalls();
    // Stops the test when no names were found. Without it, an empty declared list beside an empty
    // registration would have nothing to disagree about and the comparison would pass.
    ASSERT_FALSE(declared.empty());
    const std::vector<std::string> mismatches = BindingChecks::CompareWithDeclared(GetEngineAssemblyBindingGroups(), declared);
    EXPECT_TRUE(mismatches.empty()) << Lines(mismatches);
}

// Six names that must be present as spelled. The accessors of the area carry the INTERNAL_ prefix
// and those of the portal do not, so neither form can be assumed for a whole family of classes.
TEST(BindingNames, TheOcclusionCallsCarryTheirScriptNames)
{
    const std::vector<std::string> declared = BindingChecks::DeclaredEngineInternalCalls();
    // The list elements are std::string, so find compares the text and not the pointers. EXPECT
    // rather than ASSERT lets one run report every missing name.
    for (const char* name : {"TamsoEngine.OcclusionArea::INTERNAL_get_center", "TamsoEngine.OcclusionArea::INTERNAL_set_center",
                             "TamsoEngine.OcclusionArea::INTERNAL_get_size", "TamsoEngine.OcclusionArea::INTERNAL_set_size",
                             "TamsoEngine.OcclusionPortal::get_open", "TamsoEngine.OcclusionPortal::set_open"})
        EXPECT_NE(std::find(declared.begin(), declared.end(), name), declared.end()) << name;
}

// Each call is declared under its name and no longer under the other form's, when one is given.
void ExpectRenamed(std::initializer_list<std::pair<const char*, const char*>> renamed)
{
    // Fetched once per table and searched for each pair. A failure is reported at the lines of
    // this helper and not at the caller's table, which is why each expectation also prints the
    // full name it looked for.
    const std::vector<std::string> declared = BindingChecks::DeclaredEngineInternalCalls();
    // The order within a pair matters: the first name must be present and the second must be
    // absent. Swapping them would demand the opposite.
    for (const auto& [name, former] : renamed)
    {
        // The tables leave out the namespace, so Material::GetColor is looked up as
        // TamsoEngine.Material::GetColor. An entry that already had the prefix would get it twice
        // and not be found.
        const std::string registered = std::string("TamsoEngine.") + name;
        EXPECT_NE(std::find(declared.begin(), declared.end(), registered), declared.end()) << registered;
        // A former name that starts with its terminator counts as not given, and only the presence
        // check applies. The pointer is read without a test, so an entry must not pass null here.
        if (*former == '\0')
            continue;
        const std::string old = std::string("TamsoEngine.") + former;
        // Reaching the end is the success here. A list that declared both forms would pass the
        // check above and fail this one, which is how a call left under its old name beside the
        // new one is caught.
        EXPECT_EQ(std::find(declared.begin(), declared.end(), old), declared.end()) << old;
    }
}

// Calls a member with a value struct, or an instance member without one, may be registered under
// the other form's name: these carry the names scripts are built against.
TEST(BindingNames, TheRenderingCallsCarryTheirScriptNames)
{
    // The pairs do not all run the same way. Material::GetColor must have the plain name, while
    // Texture2D::INTERNAL_CALL_Compress must have the prefixed one, so the right form has to be
    // settled for each call and cannot be derived from a rule.
    ExpectRenamed({
        {"Material::GetColor", "Material::INTERNAL_CALL_GetColor"},
        {"Material::GetMatrix", "Material::INTERNAL_CALL_GetMatrix"},
        {"MaterialPropertyBlock::GetVector", "MaterialPropertyBlock::INTERNAL_CALL_GetVector"},
        {"MaterialPropertyBlock::GetMatrix", "MaterialPropertyBlock::INTERNAL_CALL_GetMatrix"},
        {"Gradient::Evaluate", "Gradient::INTERNAL_CALL_Evaluate"},
        {"Texture2D::GetPixel", "Texture2D::INTERNAL_CALL_GetPixel"},
        {"Texture2D::GetPixelBilinear", "Texture2D::INTERNAL_CALL_GetPixelBilinear"},
        {"Texture2D::INTERNAL_CALL_Compress", "Texture2D::Compress"},
        {"Cubemap::GetPixel", "Cubemap::INTERNAL_CALL_GetPixel"},
        {"RenderTexture::INTERNAL_CALL_Create", "RenderTexture::Create"},
        {"RenderTexture::INTERNAL_CALL_Release", "RenderTexture::Release"},
        {"RenderTexture::INTERNAL_CALL_IsCreated", "RenderTexture::IsCreated"},
        {"RenderTexture::INTERNAL_CALL_MarkRestoreExpected", "RenderTexture::MarkRestoreExpected"},
        // The form without arguments has a call of its own beside the one with the two flags.
        {"RenderTexture::INTERNAL_CALL_DiscardContents", ""},
        {"RenderTexture::DiscardContents", ""},
    });
}

// Struct results of the GUI, the web camera, the animator, the avatar, the terrain and the
// network calls that carry the plain name all the same.
TEST(BindingNames, TheGUIAnimationTerrainAndNetworkCallsCarryTheirScriptNames)
{
    // The other form depends on the kind of member: INTERNAL_CALL_ goes before a method name and
    // INTERNAL_ before a property accessor, as in INTERNAL_get_topmostRect. An Internal_ that
    // belongs to the member's own name stays, so Internal_GetWindowRect has
    // INTERNAL_CALL_Internal_GetWindowRect as its other form.
    ExpectRenamed({
        {"GUIClip::GetTopRect", "GUIClip::INTERNAL_CALL_GetTopRect"},
        {"GUIClip::get_topmostRect", "GUIClip::INTERNAL_get_topmostRect"},
        {"GUIClip::get_visibleRect", "GUIClip::INTERNAL_get_visibleRect"},
        {"GUIClip::GetMatrix", "GUIClip::INTERNAL_CALL_GetMatrix"},
        {"GUILayoutUtility::Internal_GetWindowRect", "GUILayoutUtility::INTERNAL_CALL_Internal_GetWindowRect"},
        {"GUILayoutUtility::GetWindowsBounds", "GUILayoutUtility::INTERNAL_CALL_GetWindowsBounds"},
        {"GUIElement::GetScreenRect", "GUIElement::INTERNAL_CALL_GetScreenRect"},
        {"WebCamTexture::GetPixel", "WebCamTexture::INTERNAL_CALL_GetPixel"},
        {"Animator::GetCurrentAnimatorStateInfo", "Animator::INTERNAL_CALL_GetCurrentAnimatorStateInfo"},
        {"Animator::GetNextAnimatorStateInfo", "Animator::INTERNAL_CALL_GetNextAnimatorStateInfo"},
        {"Animator::GetAnimatorTransitionInfo", "Animator::INTERNAL_CALL_GetAnimatorTransitionInfo"},
        {"Animator::GetIKPosition", "Animator::INTERNAL_CALL_GetIKPosition"},
        {"Animator::GetIKRotation", "Animator::INTERNAL_CALL_GetIKRotation"},
        {"Animator::get_deltaPosition", "Animator::INTERNAL_get_deltaPosition"},
        {"Animator::get_deltaRotation", "Animator::INTERNAL_get_deltaRotation"},
        {"Animator::get_pivotPosition", "Animator::INTERNAL_get_pivotPosition"},
        {"Avatar::GetPreRotation", "Avatar::INTERNAL_CALL_GetPreRotation"},
        {"Avatar::GetPostRotation", "Avatar::INTERNAL_CALL_GetPostRotation"},
        {"Avatar::GetLimitSign", "Avatar::INTERNAL_CALL_GetLimitSign"},
        {"Terrain::Internal_GetPosition", "Terrain::INTERNAL_CALL_Internal_GetPosition"},
        {"TerrainData::GetInterpolatedNormal", "TerrainData::INTERNAL_CALL_GetInterpolatedNormal"},
        {"Network::Internal_SetSendingSpecific", "Network::INTERNAL_CALL_Internal_SetSendingSpecific"},
    });
}

// Calls of a player, a procedural input's vector or colour, and the ones a managed method of the
// same name forwards to, under the names scripts are built against.
TEST(BindingNames, ThePlayerProceduralAvatarAndStreamCallsCarryTheirScriptNames)
{
    // The last two pairs differ by more than a prefix: BuildHumanAvatar against
    // BuildHumanAvatarFromArrays, and Serialize against Internal_SerializeString. This is why both
    // names of a pair are written out instead of building the second from the first.
    ExpectRenamed({
        {"Network::CloseConnection", "Network::INTERNAL_CALL_CloseConnection"},
        {"Network::DestroyPlayerObjects", "Network::INTERNAL_CALL_DestroyPlayerObjects"},
        {"Network::SetReceivingEnabled", "Network::INTERNAL_CALL_SetReceivingEnabled"},
        {"Network::GetLastPing", "Network::INTERNAL_CALL_GetLastPing"},
        {"Network::GetAveragePing", "Network::INTERNAL_CALL_GetAveragePing"},
        {"NetworkView::Internal_RPC_Target", "NetworkView::INTERNAL_CALL_Internal_RPC_Target"},
        {"NetworkView::SetScope", "NetworkView::INTERNAL_CALL_SetScope"},
        {"ProceduralMaterial::GetProceduralVector", "ProceduralMaterial::INTERNAL_CALL_GetProceduralVector"},
        {"ProceduralMaterial::GetProceduralColor", "ProceduralMaterial::INTERNAL_CALL_GetProceduralColor"},
        {"AvatarBuilder::BuildHumanAvatar", "AvatarBuilder::BuildHumanAvatarFromArrays"},
        {"BitStream::Serialize", "BitStream::Internal_SerializeString"},
    });
}

// The names of one group's calls in registration order; empty when the player has no such group.
std::vector<std::string> CallsOfGroup(const char* group)
{
    std::vector<std::string> names;
    // The search does not stop at the first match: if two groups had the same name, their calls
    // would be joined in the order of the groups. Wrapping the name in a std::string makes the
    // comparison one of text. A misspelled group name yields an empty list, which then fails
    // against a non-empty expectation.
    for (const ScriptingBindingGroup* candidate : GetEngineAssemblyBindingGroups())
        if (std::string(candidate->name) == group)
            for (const ScriptingInternalCall& call : candidate->calls)
                names.emplace_back(call.name);
    return names;
}

std::vector<std::string> Qualified(const char* klass, std::initializer_list<const char*> members)
{
    std::vector<std::string> names;
    for (const char* member : members)
        names.push_back(std::string("TamsoEngine.") + klass + "::" + member);
    return names;
}

// Compares whole groups as ordered vectors, so a call that is missing, added or moved within one
// of the three groups fails the test, even when the set of names is still right.
TEST(BindingNames, TheNavigationCallsAreRegisteredInTheirOrder)
{
    // The group is named after one class but also holds a call of OffMeshLinkData, which comes
    // last. Qualified takes a single class, so that name is appended by hand.
    std::vector<std::string> path = Qualified("NavMeshPath", {".ctor", "DestroyNavMeshPath", "CalculateCornersInternal",
                                                              "ClearCornersInternal", "get_status"});
    path.push_back("TamsoEngine.OffMeshLinkData::GetOffMeshLinkInternal");
    EXPECT_EQ(CallsOfGroup("NavMeshPath"), path);

    const std::vector<std::string> agentGroup = CallsOfGroup("NavMeshAgent");
    // Must stop the test on a wrong size, because the slices below add 11 to begin() and that is
    // undefined on a shorter vector. The group holds 11 NavMesh calls followed by 63 NavMeshAgent
    // calls, 74 in all.
    ASSERT_EQ(agentGroup.size(), 11u + 63u);
    const std::vector<std::string> mesh = Qualified(
        "NavMesh", {"INTERNAL_CALL_Raycast", "INTERNAL_CALL_CalculatePathInternal", "INTERNAL_CALL_FindClosestEdge",
                    "INTERNAL_CALL_SamplePosition", "SetLayerCost", "GetLayerCost", "GetNavMeshLayerFromName",
                    "TriangulateInternal", "Triangulate", "AddOffMeshLinks", "RestoreNavMesh"});
    // Only the first 11 entries are compared here and the rest below, so a failure shows which of
    // the two classes is out of order. A call added to NavMesh changes this 11, the one in the
    // size check and the one in the second slice.
    EXPECT_EQ(std::vector<std::string>(agentGroup.begin(), agentGroup.begin() + 11), mesh);
    // Some members, such as SetLayerCost and INTERNAL_CALL_Raycast, also occur in the NavMesh
    // list. The class name in front keeps them apart, so a call registered under the wrong class
    // is noticed.
    const std::vector<std::string> agent = Qualified(
        "NavMeshAgent",
        {"INTERNAL_CALL_SetDestination", "INTERNAL_get_destination", "INTERNAL_set_destination", "get_stoppingDistance",
         "set_stoppingDistance", "INTERNAL_get_velocity", "INTERNAL_set_velocity", "INTERNAL_get_nextPosition",
         "INTERNAL_set_nextPosition", "INTERNAL_get_steeringTarget", "INTERNAL_get_desiredVelocity",
         "get_remainingDistance", "get_baseOffset", "set_baseOffset", "get_isOnOffMeshLink", "ActivateCurrentOffMeshLink",
         "GetCurrentOffMeshLinkDataInternal", "GetNextOffMeshLinkDataInternal", "CompleteOffMeshLink",
         "get_autoTraverseOffMeshLink", "set_autoTraverseOffMeshLink", "get_autoBraking", "set_autoBraking",
         "get_autoRepath", "set_autoRepath", "get_hasPath", "get_pathPending", "get_isPathStale", "get_pathStatus",
         "INTERNAL_get_pathEndPosition", "INTERNAL_CALL_Warp", "INTERNAL_CALL_Move", "Stop", "Resume", "ResetPath",
         "SetPath", "CopyPathTo", "FindClosestEdge", "INTERNAL_CALL_Raycast", "INTERNAL_CALL_CalculatePathInternal",
         "SamplePathPosition", "SetLayerCost", "GetLayerCost", "get_walkableMask", "set_walkableMask", "get_speed",
         "set_speed", "get_angularSpeed", "set_angularSpeed", "get_acceleration", "set_acceleration",
         "get_updatePosition", "set_updatePosition", "get_updateRotation", "set_updateRotation", "get_radius",
         "set_radius", "get_height", "set_height", "get_obstacleAvoidanceType", "set_obstacleAvoidanceType",
         "get_avoidancePriority", "set_avoidancePriority"});
    // Checks the list written above, not the player. A name dropped while editing it shows up as a
    // wrong count instead of a long difference between two vectors.
    ASSERT_EQ(agent.size(), 63u);
    EXPECT_EQ(std::vector<std::string>(agentGroup.begin() + 11, agentGroup.end()), agent);

    // The NavMeshObstacle group begins with the 16 calls of OffMeshLink and goes on with the 10 of
    // the obstacle class. The accessors are spelled out because get_occupied has no setter beside
    // it and UpdatePositions is a plain method.
    std::vector<std::string> obstacles = Qualified(
        "OffMeshLink", {"get_activated", "set_activated", "get_occupied", "get_costOverride", "set_costOverride",
                        "get_biDirectional", "set_biDirectional", "UpdatePositions", "get_navMeshLayer", "set_navMeshLayer",
                        "get_autoUpdatePositions", "set_autoUpdatePositions", "get_startTransform", "set_startTransform",
                        "get_endTransform", "set_endTransform"});
    const std::vector<std::string> obstacle = Qualified(
        "NavMeshObstacle", {"get_height", "set_height", "get_radius", "set_radius", "INTERNAL_get_velocity",
                            "INTERNAL_set_velocity", "get_carving", "set_carving", "get_carvingMoveThreshold",
                            "set_carvingMoveThreshold"});
    obstacles.insert(obstacles.end(), obstacle.begin(), obstacle.end());
    EXPECT_EQ(CallsOfGroup("NavMeshObstacle"), obstacles);
}

// Each property as its getter then its setter.
std::vector<std::string> Properties(const char* klass, std::initializer_list<const char*> properties)
{
    std::vector<std::string> names;
    // The accessor loop is the inner one, so minDistance gives get_minDistance and set_minDistance
    // side by side before the next property starts. This suits only properties that have both
    // accessors under plain names.
    for (const char* property : properties)
        for (const char* accessor : {"::get_", "::set_"})
            names.push_back(std::string("TamsoEngine.") + klass + accessor + property);
    return names;
}

// Checks the relative order of seven audio classes inside a larger group. Other calls of the group
// are left out of the comparison, so they may stand before, between or after these without failing
// it.
TEST(BindingNames, TheFilterAndReverbZoneCallsAreRegisteredInTheirOrder)
{
    // The order of the classes and of the properties in each is the expected registration order.
    // Spelling and case are matched exactly: HFReference of the zone and hfReference of the filter
    // are different names, so they must not be made uniform.
    const std::vector<std::vector<std::string>> classes = {
        Properties("AudioReverbZone", {"minDistance", "maxDistance", "reverbPreset", "room", "roomHF", "roomLF", "decayTime",
                                       "decayHFRatio", "reflections", "reflectionsDelay", "reverb", "reverbDelay",
                                       "HFReference", "LFReference", "roomRolloffFactor", "diffusion", "density"}),
        Properties("AudioLowPassFilter", {"cutoffFrequency", "lowpassResonaceQ"}),
        Properties("AudioHighPassFilter", {"cutoffFrequency", "highpassResonaceQ"}),
        Properties("AudioDistortionFilter", {"distortionLevel"}),
        Properties("AudioEchoFilter", {"delay", "decayRatio", "dryMix", "wetMix"}),
        Properties("AudioChorusFilter", {"dryMix", "wetMix1", "wetMix2", "wetMix3", "delay", "rate", "depth", "feedback"}),
        Properties("AudioReverbFilter", {"reverbPreset", "dryLevel", "room", "roomHF", "roomRolloff", "decayTime",
                                         "decayHFRatio", "reflectionsLevel", "reflectionsDelay", "reverbLevel",
                                         "reverbDelay", "diffusion", "density", "hfReference", "roomLF", "lFReference"})};
    std::vector<std::string> expected;
    for (const std::vector<std::string>& calls : classes)
        expected.insert(expected.end(), calls.begin(), calls.end());
    // The classes have 17, 2, 2, 1, 4, 8 and 16 properties, 50 together, and two accessors each
    // make 100. This guards the table above before it is used as the expectation.
    ASSERT_EQ(expected.size(), 100u);

    // The seven classes' calls wherever their group puts them, in the order they are registered.
    std::vector<std::string> registered;
    // Names are the outer loop, so the registration order survives. Looping over classes first
    // would sort the calls by class and hide a wrong order between them. A match at position 0
    // means the name starts with the class, and the trailing :: stops a longer class name from
    // matching. No name can start with two of the prefixes, so none is added twice.
    for (const std::string& name : CallsOfGroup("Audio"))
        for (const char* klass : {"AudioReverbZone::", "AudioLowPassFilter::", "AudioHighPassFilter::",
                                  "AudioDistortionFilter::", "AudioEchoFilter::", "AudioChorusFilter::", "AudioReverbFilter::"})
            if (name.rfind(std::string("TamsoEngine.") + klass, 0) == 0)
                registered.push_back(name);
    EXPECT_EQ(registered, expected);
}

// Covers the value structs of the same groups whose call names are tested above. Each message
// returned is one mismatch, and all of them are printed together on failure.
TEST(BindingNames, ValueStructsOfThePlayersGroupsMatchTheirNativeTypes)
{
    const std::vector<std::string> mismatches = BindingChecks::CheckStructLayouts(GetEngineAssemblyBindingGroups());
    EXPECT_TRUE(mismatches.empty()) << Lines(mismatches);
}

// The 136 calls of the 2D physics group, class by class in the order of their script classes.
TEST(BindingNames, TheTwoDimensionalPhysicsCallsAreRegisteredInTheirOrder)
{
    // Each class's names are made in its own element's initialization, while its list of members
    // still exists.
    const std::vector<std::string> classes[] = {
        Qualified("Physics2D",
         {"get_velocityIterations", "set_velocityIterations", "get_positionIterations",
          "set_positionIterations", "INTERNAL_get_gravity", "INTERNAL_set_gravity", "get_raycastsHitTriggers",
          "set_raycastsHitTriggers", "IgnoreLayerCollision", "GetIgnoreLayerCollision",
          "INTERNAL_CALL_Internal_Linecast", "INTERNAL_CALL_LinecastAll", "INTERNAL_CALL_LinecastNonAlloc",
          "INTERNAL_CALL_Internal_Raycast", "INTERNAL_CALL_RaycastAll", "INTERNAL_CALL_RaycastNonAlloc",
          "INTERNAL_CALL_Internal_GetRayIntersection", "INTERNAL_CALL_GetRayIntersectionAll",
          "INTERNAL_CALL_GetRayIntersectionNonAlloc", "INTERNAL_CALL_OverlapPoint",
          "INTERNAL_CALL_OverlapPointAll", "INTERNAL_CALL_OverlapPointNonAlloc",
          "INTERNAL_CALL_OverlapCircle", "INTERNAL_CALL_OverlapCircleAll",
          "INTERNAL_CALL_OverlapCircleNonAlloc", "INTERNAL_CALL_OverlapArea", "INTERNAL_CALL_OverlapAreaAll",
          "INTERNAL_CALL_OverlapAreaNonAlloc"}),
        Qualified("Rigidbody2D",
         {"INTERNAL_get_velocity", "INTERNAL_set_velocity", "get_angularVelocity", "set_angularVelocity",
          "get_drag", "set_drag", "get_angularDrag", "set_angularDrag", "get_gravityScale",
          "set_gravityScale", "get_isKinematic", "set_isKinematic", "get_fixedAngle", "set_fixedAngle",
          "IsSleeping", "IsAwake", "Sleep", "WakeUp", "get_interpolation", "set_interpolation",
          "get_sleepMode", "set_sleepMode", "get_collisionDetectionMode", "set_collisionDetectionMode",
          "get_mass", "set_mass", "INTERNAL_CALL_AddForce", "AddTorque", "INTERNAL_CALL_AddForceAtPosition"}),
        Qualified("Collider2D",
         {"get_isTrigger", "set_isTrigger", "get_attachedRigidbody", "get_shapeCount",
          "INTERNAL_CALL_OverlapPoint", "get_sharedMaterial", "set_sharedMaterial"}),
        Qualified("CircleCollider2D",
         {"INTERNAL_get_center", "INTERNAL_set_center", "get_radius", "set_radius"}),
        Qualified("BoxCollider2D",
         {"INTERNAL_get_center", "INTERNAL_set_center", "INTERNAL_get_size", "INTERNAL_set_size"}),
        Qualified("EdgeCollider2D",
         {"Reset", "get_edgeCount", "get_pointCount", "get_points", "set_points"}),
        Qualified("PolygonCollider2D",
         {"get_points", "set_points", "GetPath", "SetPath", "get_pathCount", "set_pathCount",
          "GetTotalPointCount", "INTERNAL_CALL_CreatePrimitive"}),
        Qualified("PhysicsMaterial2D",
         {"Internal_Create", "get_friction", "set_friction", "get_bounciness", "set_bounciness"}),
        Qualified("Joint2D",
         {"get_connectedBody", "set_connectedBody", "get_collideConnected", "set_collideConnected"}),
        Qualified("SpringJoint2D",
         {"INTERNAL_get_anchor", "INTERNAL_set_anchor", "INTERNAL_get_connectedAnchor",
          "INTERNAL_set_connectedAnchor", "get_distance", "set_distance", "get_dampingRatio",
          "set_dampingRatio", "get_frequency", "set_frequency"}),
        Qualified("DistanceJoint2D",
         {"INTERNAL_get_anchor", "INTERNAL_set_anchor", "INTERNAL_get_connectedAnchor",
          "INTERNAL_set_connectedAnchor", "get_distance", "set_distance"}),
        Qualified("HingeJoint2D",
         {"INTERNAL_get_anchor", "INTERNAL_set_anchor", "INTERNAL_get_connectedAnchor",
          "INTERNAL_set_connectedAnchor", "get_useMotor", "set_useMotor", "get_useLimits", "set_useLimits",
          "get_motor", "set_motor", "get_limits", "set_limits"}),
        Qualified("SliderJoint2D",
         {"INTERNAL_get_anchor", "INTERNAL_set_anchor", "INTERNAL_get_connectedAnchor",
          "INTERNAL_set_connectedAnchor", "get_angle", "set_angle", "get_useMotor", "set_useMotor",
          "get_useLimits", "set_useLimits", "get_motor", "set_motor", "get_limits", "set_limits"}),
    };
    // The classes are flattened in array order, so moving an element of the array changes the
    // expected order of registration.
    std::vector<std::string> expected;
    for (const std::vector<std::string>& names : classes)
        expected.insert(expected.end(), names.begin(), names.end());
    // The thirteen classes contribute 28, 29, 7, 4, 4, 5, 8, 5, 4, 10, 6, 12 and 14 names, which
    // add up to 136. Adding a call means changing both its class's list and this number.
    ASSERT_EQ(expected.size(), 136u);
    // Unlike the audio test, this compares the entire group, so a call of any further class in it
    // would fail.
    EXPECT_EQ(CallsOfGroup("Physics2D"), expected);
}

// The comparison itself, on a made-up group: every kind of mismatch names its call.
TEST(BindingNames, EachMismatchNamesItsCall)
{
    // One name is registered twice and one has no declaration. The functions are null since only
    // the names matter to this test, and the two entries for get_kept differ in call form to show
    // that this does not make them separate calls.
    const ScriptingInternalCall calls[] = {
        {"TamsoEngine.Probe::get_kept", nullptr, ScriptingCallForm::kWrapped},
        {"TamsoEngine.Probe::Undeclared", nullptr, ScriptingCallForm::kWrapped},
        {"TamsoEngine.Probe::get_kept", nullptr, ScriptingCallForm::kUnwrapped},
    };
    const ScriptingBindingGroup group = {"Probe", calls, {}};
    const ScriptingBindingGroup* const groups[] = {&group};
    // The declared list shares get_kept with the group and adds Unregistered, which the group
    // lacks. Three messages follow: one for the second get_kept, one for Undeclared and one for
    // Unregistered. The first get_kept is registered and declared, and adds none.
    const std::vector<std::string> messages =
        BindingChecks::CompareWithDeclared(groups, {"TamsoEngine.Probe::get_kept", "TamsoEngine.Probe::Unregistered"});
    const std::string text = Lines(messages);
    // The exact count also rules out extra messages, which the searches below would not notice.
    EXPECT_EQ(messages.size(), 3U) << text;
    // The repeat lies within a single group, so the message gives Probe on both sides. These
    // searches look for part of the text, in any order of messages, and the two below end at
    // "but", leaving the rest of the wording free to change.
    EXPECT_NE(text.find("TamsoEngine.Probe::get_kept is registered by both Probe and Probe"), std::string::npos) << text;
    EXPECT_NE(text.find("TamsoEngine.Probe::Undeclared is registered by Probe but"), std::string::npos) << text;
    EXPECT_NE(text.find("TamsoEngine.Probe::Unregistered is declared as an internal call but"), std::string::npos) << text;
}
}
