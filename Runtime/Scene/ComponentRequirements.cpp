/*
 * Turns tables of class names into lookup tables keyed by class ID and answers the three component
 * queries from them. The tables live in one object, which engine start-up creates empty and
 * clean-up destroys; in between, the first query fills it and later ones only read. Names are
 * resolved at that first query, so a class registered afterwards gets no rule until the next
 * clean-up and start-up.
 */
#include "Runtime/Scene/ComponentRequirements.h"

#include <map>

#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
typedef std::map<int, ClassIDSet, std::less<int>, stl_allocator<std::pair<const int, ClassIDSet>, kMemBaseObject>>
    ClassRuleMap;

struct ComponentRules
{
    // An entry exists only for a class that has at least one rule; FindRule supplies the empty set
    // for the rest.
    ClassRuleMap required;
    ClassRuleMap conflicting;
    ClassIDSet allowMultiple;
};

OwnedPtr<ComponentRules, kMemBaseObject> s_Rules;
bool s_RulesBuilt = false;

void CreateComponentRules()
{
    s_Rules = TAMSO_NEW_OWNED(ComponentRules, kMemBaseObject)();
}

void DestroyComponentRules()
{
    DestroyOwned(s_Rules);
    // Cleared together with the tables: if it stayed set, the next start-up's empty object would
    // pass for a filled one and every query would find no rule.
    s_RulesBuilt = false;
}

const RegisterInitCleanupCallbacks s_RulesRegistration(&CreateComponentRules, &DestroyComponentRules, 100);

struct Rule
{
    const char* className;
    const char* valueName;
};

// "Requires" rules: the class needs a component of the value's class.
constexpr Rule kRequired[] = {
    {"Renderer", "Transform"},
    {"MeshFilter", "Transform"},
    {"ParticleAnimator", "Transform"},
    {"EllipsoidParticleEmitter", "Transform"},
    {"WorldParticleCollider", "Transform"},
    {"ParticleSystem", "Transform"},
    {"ParticleSystemRenderer", "Transform"},
    {"Camera", "Transform"},
    {"Light", "Transform"},
    {"SpriteRenderer", "Transform"},
    {"Rigidbody", "Transform"},
    {"Rigidbody2D", "Transform"},
    {"Collider2D", "Transform"},
    {"Joint2D", "Transform"},
    {"Joint2D", "Rigidbody2D"},
    {"GUIElement", "Transform"},
    {"AudioSource", "Transform"},
    {"AudioListener", "Transform"},
    {"AudioReverbZone", "Transform"},
    {"AudioLowPassFilter", "AudioBehaviour"},
    {"AudioEchoFilter", "AudioBehaviour"},
    {"AudioDistortionFilter", "AudioBehaviour"},
    {"AudioReverbFilter", "AudioBehaviour"},
    {"AudioHighPassFilter", "AudioBehaviour"},
    {"AudioChorusFilter", "AudioBehaviour"},
    {"TextMesh", "Transform"},
    {"TextMesh", "MeshRenderer"},
    {"Collider", "Transform"},
    {"Joint", "Rigidbody"},
    {"ConstantForce", "Rigidbody"},
    {"FlareLayer", "Camera"},
    {"GUILayer", "Camera"},
    {"Halo", "Transform"},
    {"Cloth", "Transform"},
    {"ClothRenderer", "InteractiveCloth"},
    {"SkinnedCloth", "SkinnedMeshRenderer"}};

const char* const k3DPhysics[] = {"Rigidbody", "Collider", "Joint", "ConstantForce"};
const char* const k2DPhysics[] = {"Rigidbody2D", "Collider2D", "Joint2D"};

// These go in by exact class, not through AddRule, so each concrete joint and collider has to be
// named itself.
const char* const kAllowMultiple[] = {
    "SpringJoint2D",   "DistanceJoint2D", "HingeJoint2D",   "HingeJoint",      "FixedJoint",       "CharacterJoint",
    "ConfigurableJoint", "SpringJoint",   "AudioSource",    "OffMeshLink",     "Skybox",           "MonoBehaviour",
    "NetworkView",     "BoxCollider",     "SphereCollider", "CapsuleCollider", "MeshCollider",     "CircleCollider2D",
    "BoxCollider2D",   "EdgeCollider2D",  "PolygonCollider2D"};

// The rule holds for the class and everything derived from it; unregistered names add nothing.
void AddRule(ClassRuleMap& rules, const char* className, const char* valueName)
{
    const int classID = Object::StringToClassID(className);
    const int valueID = Object::StringToClassID(valueName);
    if (classID < 0 || valueID < 0)
        return;
    dynamic_array<int> derived(kMemTempAlloc);
    Object::FindAllDerivedClasses(classID, derived, 0);
    // Only the first class is spread out; the value stays the class as written, so callers must
    // test by derivation, as GameObject::FindConflictingComponent does. Several rules for one
    // class gather in one set: the two Joint2D rows give each 2D joint class both Transform and
    // Rigidbody2D.
    for (const int derivedID : derived)
        rules[derivedID].insert(valueID);
}

void BuildComponentRules()
{
    if (s_RulesBuilt)
        return;
    s_RulesBuilt = true;
    for (const Rule& rule : kRequired)
        AddRule(s_Rules->required, rule.className, rule.valueName);

    // A lookup sees only the rules of the class asked about, so a conflict is entered in both
    // directions to be found whichever component comes first.
    AddRule(s_Rules->conflicting, "MeshFilter", "SpriteRenderer");
    AddRule(s_Rules->conflicting, "MeshRenderer", "SpriteRenderer");
    AddRule(s_Rules->conflicting, "SpriteRenderer", "MeshFilter");
    AddRule(s_Rules->conflicting, "SpriteRenderer", "MeshRenderer");
    for (const char* physics3D : k3DPhysics)
    {
        // 4 names times 3 names give 12 pairs, entered both ways by 24 calls.
        for (const char* physics2D : k2DPhysics)
        {
            AddRule(s_Rules->conflicting, physics3D, physics2D);
            AddRule(s_Rules->conflicting, physics2D, physics3D);
        }
    }

    for (const char* name : kAllowMultiple)
    {
        const int classID = Object::StringToClassID(name);
        if (classID >= 0)
            s_Rules->allowMultiple.insert(classID);
    }
}

const ClassIDSet& FindRule(const ClassRuleMap& rules, int classID)
{
    // Static because a reference to it is returned. Searching with find instead of operator[] also
    // keeps a query from adding empty entries.
    static const ClassIDSet kNoRule;
    const ClassRuleMap::const_iterator found = rules.find(classID);
    return found != rules.end() ? found->second : kNoRule;
}
}

// The reference stays valid until clean-up, since the filled tables are not changed again.
const ClassIDSet& GetRequiredComponents(int classID)
{
    BuildComponentRules();
    return FindRule(s_Rules->required, classID);
}

const ClassIDSet& GetConflictingComponents(int classID)
{
    BuildComponentRules();
    return FindRule(s_Rules->conflicting, classID);
}

bool DoesComponentAllowMultipleInclusion(int classID)
{
    BuildComponentRules();
    return s_Rules->allowMultiple.count(classID) != 0;
}
