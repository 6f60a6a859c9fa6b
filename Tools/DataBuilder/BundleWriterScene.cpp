/*
 * Builds the scene side of a bundle: game objects with their transforms, native components and
 * scripts, plus script assets, network prefabs and the resource table. The work has two phases.
 * The Add methods create objects and set what can be set at once, while references that may point
 * to objects added later are queued in m_ReferenceValues, m_RendererMaterials and m_Scripts. The
 * Resolve methods, SetMaterials and ApplyFieldValues look names up, so they belong after all
 * objects exist. The queues hold pointers into the descriptions, which must stay in place until
 * then.
 */
#include <algorithm>
#include <cstring>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Filters/MeshFilter.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Loading/ResourceManager.h"
#include "Runtime/Mono/Host/MonoManager.h"
#include "Runtime/Mono/Host/MonoRuntime.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Mono/ScriptComponents/MonoScript.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Settings/TagsAndLayers.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/Digest.h"
#include "Runtime/Utilities/Word.h"
#include "Tools/DataBuilder/BundleFileBuilder.h"
#include "Tools/DataBuilder/ComponentValues.h"
#include "Tools/DataBuilder/ScriptFieldValues.h"

namespace BundleWriting
{
namespace
{
// A network prefab's GUID: the MD5 digest of its name, in four little-endian words.
GUID NetworkPrefabGUID(const char* name)
{
    uint8_t digest[kMaxDigestSize];
    ComputeDigest(kDigestMD5, name, std::strlen(name), digest);
    GUID guid;
    // The lowest byte comes first: digest bytes 01 02 03 04 give the word 0x04030201. Each byte is
    // widened to uint32_t before the shift, because a byte promoted to int could run into the sign
    // bit when shifted by 24. Four words use the 16 bytes of an MD5 digest.
    for (int word = 0; word < 4; ++word)
        guid.data[word] = uint32_t(digest[4 * word]) | uint32_t(digest[4 * word + 1]) << 8 |
                          uint32_t(digest[4 * word + 2]) << 16 | uint32_t(digest[4 * word + 3]) << 24;
    return guid;
}
}

// Fills the network manager's map from GUID to prefab. With no prefabs listed it returns before
// touching m_NetworkManager.
bool BundleFileBuilder::ResolveNetworkPrefabs()
{
    if (m_File.networkPrefabs.empty())
        return true;
    NetworkInstantiation::PrefabMap prefabs;
    for (const EngineString& reference : m_File.networkPrefabs)
    {
        const auto [file, name] = Target(reference.c_str());
        Tamso::GameObject* const prefab = file->GameObjectNamed(name);
        const Transform* const transform = prefab != nullptr ? prefab->GetTransform() : nullptr;
        // A prefab must exist, belong to a file whose name ends in ".assets" and have no parent.
        // The null test stands first, so a missing object fails here before its name is used
        // below.
        if (prefab == nullptr || !std::string_view(file->Name().c_str()).ends_with(".assets") ||
            (transform != nullptr && transform->GetParent() != nullptr))
            return Fail(m_File, FormatString("the network prefab '%s' is no root game object of an assets file",
                                             reference.c_str()));
        const GUID guid = NetworkPrefabGUID(prefab->GetName());
        // The GUID depends on the object's name alone. Two prefabs of the same name in different
        // files therefore collide, and are reported as listed twice.
        if (prefabs.count(guid) != 0)
            return Fail(m_File, FormatString("the network prefab '%s' is listed twice", reference.c_str()));
        prefabs[guid] = PPtr<Tamso::GameObject>(prefab);
    }
    m_NetworkManager->GetInstantiation().SetPrefabMap(prefabs);
    return true;
}

// The list is flat and holds pairs: a resource path, then the reference of the object it stands
// for. With four entries the loop visits 0 and 2; the bound i + 1 keeps it from reading past the
// end when the count is odd.
bool BundleFileBuilder::ResolveResources()
{
    for (size_t i = 0; i + 1 < m_File.resources.size(); i += 2)
    {
        const EngineString& reference = m_File.resources[i + 1];
        // Asking for Object accepts any class, so a game object is found ahead of an asset with
        // the same name.
        Object* const asset = ObjectNamed(reference.c_str(), ClassID(Object));
        if (asset == nullptr)
            return Fail(m_File, FormatString("the resource '%s' names no object", reference.c_str()));
        // Paths are stored in lower case, so "UI/Menu" is entered as "ui/menu".
        m_ResourceManager->GetContainer().emplace(ResourcePath{ToLower(m_File.resources[i])}, PPtr<Object>(asset));
    }
    return true;
}

// Creates the object with its transform first, then native components, then scripts, in the order
// the description lists them. A failure at any step stops the build of this object and returns
// false.
bool BundleFileBuilder::AddGameObject(const BundleGameObject& description)
{
    Tamso::GameObject* gameObject = Tamso::NewGameObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kBundleObjectLabel);
    gameObject->SetName(description.name.c_str());
    // Before the components, so that the change is announced to none of them.
    gameObject->SetLayer(description.layer);
    if (!description.tag.empty())
        gameObject->SetTag(static_cast<uint16_t>(StringToTag(description.tag.c_str())));
    Transform& transform = Produce<Transform>();
    gameObject->AppendComponent(&transform);
    transform.SetLocalTRS(description.position, description.rotation, description.scale);
    if (!description.parent.empty())
    {
        // The new object is not in m_GameObjects yet, so a parent must have been added earlier and
        // an object cannot find itself as its parent.
        Tamso::GameObject* parent = GameObjectNamed(description.parent);
        if (parent == nullptr)
            return Fail(m_File, FormatString("the parent '%s' of '%s' is no game object named before it",
                                             description.parent.c_str(), description.name.c_str()));
        transform.SetParent(parent->GetTransform(), 0);
    }
    gameObject->Activate();
    Add(*gameObject);
    Add(transform);
    // From here on GameObjectNamed can find the object, so later ones can name it as their parent.
    m_GameObjects.push_back(gameObject);
    for (const BundleComponent& component : description.components)
    {
        if (!AddComponent(*gameObject, component))
            return false;
    }
    for (const BundleScript& script : description.scripts)
    {
        if (!AddScript(*gameObject, script))
            return false;
    }
    return true;
}

// Creates a native component by class name. Plain values are set at once, references and materials
// are queued, and the component joins the game object only after all of this has succeeded.
bool BundleFileBuilder::AddComponent(Tamso::GameObject& gameObject, const BundleComponent& description)
{
    const int classID = Object::StringToClassID(description.className);
    // Refuses unknown names, classes that are no components, Transform, which AddGameObject has
    // already made, and MonoBehaviour with its subclasses, which go through AddScript.
    if (classID == -1 || !Object::IsDerivedFromClassID(classID, ClassID(Component)) || classID == ClassID(Transform) ||
        Object::IsDerivedFromClassID(classID, ClassID(MonoBehaviour)))
        return Fail(m_File, FormatString("'%s' is not a native component class", description.className.c_str()));
    Object* component = Object::Produce(classID, 0, kBundleObjectLabel, kCreateObjectDefault);
    if (component == nullptr)
        return Fail(m_File, FormatString("the class '%s' is not built", description.className.c_str()));
    // Defaults are filled in before the values, so a field that the description leaves out keeps
    // its default and the others are overwritten.
    component->Reset();
    for (const BundleComponentValue& value : description.values)
    {
        EngineString fault;
        // A reference may name an object that is added later, so the field is only noted here with
        // a pointer to its value. Other fields need no names resolved and are set with an empty
        // lookup.
        if (IsComponentReferenceField(*component, value.key))
            m_ReferenceValues.push_back(DeferredValue{component, &value});
        else if (!SetComponentValue(*component, value, ObjectReferenceLookup(), fault))
            return Fail(m_File, fault);
    }
    // A built-in mesh depends on no other object of the build, so it can be resolved right away,
    // unlike the materials below.
    if (!description.builtinMesh.empty() && !SetBuiltinMesh(*component, description.builtinMesh))
        return false;
    if (!description.materials.empty())
    {
        if (!Object::IsDerivedFromClassID(classID, ClassID(Renderer)))
            return Fail(m_File, FormatString("a 'materials' line needs a renderer, not %s", description.className.c_str()));
        // The class was checked just above, which is what makes the cast to Renderer valid.
        m_RendererMaterials.push_back(DeferredMaterials{static_cast<Renderer*>(component), &description.materials});
    }
    gameObject.AppendComponent(static_cast<Tamso::Component*>(component));
    Add(*component);
    return true;
}

bool BundleFileBuilder::SetBuiltinMesh(Object& component, const EngineString& name)
{
    if (!Object::IsDerivedFromClassID(component.GetClassIDVirtual(), ClassID(MeshFilter)))
        return Fail(m_File, FormatString("a 'mesh' line needs a mesh filter, not %s",
                                         Object::ClassIDToString(component.GetClassIDVirtual()).c_str()));
    Object* mesh = BuiltinResource(name.c_str(), ClassID(Mesh));
    if (mesh == nullptr)
        return Fail(m_File, FormatString("'%s' is no built-in mesh", name.c_str()));
    static_cast<MeshFilter&>(component).SetSharedMeshObject(static_cast<Mesh*>(mesh));
    return true;
}

// Slot numbers follow the order of the names, and the slot count is set before any slot is filled.
// A name that cannot be resolved stops the loop, with the earlier slots already assigned.
bool BundleFileBuilder::SetMaterials(Renderer& renderer, const BundleNames& names)
{
    renderer.SetMaterialCount(static_cast<int>(names.size()));
    for (size_t slot = 0; slot < names.size(); ++slot)
    {
        Object* found = ObjectNamed(names[slot], ClassID(Material));
        if (found == nullptr)
            return Fail(m_File, FormatString("no material of %s is named '%s'", Whose(names[slot]), names[slot].c_str()));
        renderer.SetMaterial(PPtr<Tamso::Material>(static_cast<Tamso::Material*>(found)), static_cast<int>(slot));
    }
    return true;
}

// Attaches a script component to the game object. Its field values are not set here, since they
// may refer to objects added later; the m_Scripts entry lets ApplyFieldValues do it.
bool BundleFileBuilder::AddScript(Tamso::GameObject& gameObject, const BundleScript& description)
{
    if (!CanLoadScript(description))
        return false;
    MonoScript* script = ScriptAsset(description, kScriptTypeMonoBehaviourDerived);
    if (script == nullptr)
        return Fail(m_File, FormatString("the class %s of %s is no script component", description.className.c_str(),
                                         description.assembly.c_str()));
    MonoBehaviour& behaviour = Produce<MonoBehaviour>();
    gameObject.AppendComponent(&behaviour);
    behaviour.SetScript(PPtr<MonoScript>(script));
    Add(behaviour);
    m_Scripts.push_back(ScriptFields{&behaviour, script, &description});
    return true;
}

// Like AddScript, but for a class derived from ScriptableObject. The object belongs to no game
// object and is registered by name, so references can find it through AssetsNamed.
bool BundleFileBuilder::AddScriptAsset(const BundleScriptAsset& description)
{
    if (!CanLoadScript(description.script))
        return false;
    MonoScript* script = ScriptAsset(description.script, kScriptTypeScriptableObjectDerived);
    if (script == nullptr)
        return Fail(m_File, FormatString("the class %s of %s of the script asset '%s' derives from no ScriptableObject",
                                         description.script.className.c_str(), description.script.assembly.c_str(),
                                         description.name.c_str()));
    MonoBehaviour& behaviour = Produce<MonoBehaviour>();
    behaviour.SetScript(PPtr<MonoScript>(script));
    behaviour.SetName(description.name.c_str());
    AddAsset(behaviour, description.name);
    m_Scripts.push_back(ScriptFields{&behaviour, script, &description.script});
    return true;
}

// Must pass before ScriptAsset is called: the scripting runtime has to be running, and the
// assembly must not stand in one of the slots kept for the engine.
bool BundleFileBuilder::CanLoadScript(const BundleScript& description)
{
    if (!IsMonoRuntimeRunning())
        return Fail(m_File, "scripts need the scripting runtime");
    if (const char* fault = ReservedSlotFault(description.assembly))
        return Fail(m_File, FormatString(fault, description.assembly.c_str()));
    return true;
}

// Returns null when there is nothing to report: no script manager, an assembly that is not listed,
// or one at kFirstScriptAssembly or later. Otherwise the result is a format string with one %s for
// the assembly name, which CanLoadScript fills in. A script assembly listed first, at index 0,
// gets the second message.
const char* BundleFileBuilder::ReservedSlotFault(const EngineString& assembly) const
{
    MonoManager* const mono = GetMonoManagerPtr();
    if (mono == nullptr)
        return nullptr;
    const auto& names = mono->GetAssemblyNames();
    const auto found = std::find(names.begin(), names.end(), assembly);
    if (found == names.end() || found - names.begin() >= MonoManager::kFirstScriptAssembly)
        return nullptr;
    return found - names.begin() == MonoManager::kReservedAssembly
               ? "the assembly %s stands in slot 1, which the player reserves and never loads: list the reserved "
                 "slot (assembly Reserved.dll) after TamsoEngine.dll and before the script assemblies"
               : "the assembly %s stands in slot 0, the engine's: list TamsoEngine.dll first, then the reserved slot "
                 "(assembly Reserved.dll), then the script assemblies";
}

// Gives one MonoScript per pair of assembly and class name, so components of the same class share
// it. Null means the class is not of the script type asked for.
MonoScript* BundleFileBuilder::ScriptAsset(const BundleScript& description, ScriptType scriptType)
{
    for (const ScriptFields& added : m_Scripts)
    {
        // Scripts already in use are found through m_Scripts. A class first used as a component
        // cannot be reused as a script asset, because the stored type has to match.
        if (added.description->assembly == description.assembly && added.description->className == description.className)
            return added.script->GetScriptType() == scriptType ? added.script : nullptr;
    }
    // The last dot separates namespace and class: "Game.UI.Menu" gives "Menu" in "Game.UI", while
    // "Menu" alone has an empty namespace.
    const size_t dot = description.className.rfind('.');
    const EngineString name = dot == EngineString::npos ? description.className : description.className.substr(dot + 1);
    const EngineString nameSpace = dot == EngineString::npos ? EngineString() : description.className.substr(0, dot);
    MonoScript& script = Produce<MonoScript>();
    script.SetName(name.c_str());
    script.SetClassIdentity(name, nameSpace, description.assembly);
    // The script type is read only after the identity is set and the script has been awakened with
    // it; a script of the wrong type is not added to the file.
    script.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    if (script.GetScriptType() != scriptType)
        return nullptr;
    Add(script);
    return &script;
}

// Sets the script fields queued by AddScript and AddScriptAsset, so it runs when all objects of
// all files exist. The first field that cannot be set ends the pass, and the message names the
// script's class.
bool BundleFileBuilder::ApplyFieldValues()
{
    // One lookup yields the game object of a name, the other all assets of that name, and both
    // accept "file/name". Neither goes through ObjectNamed, so built-in resources are not
    // reachable from script fields.
    const FieldReferenceLookup lookup{[this](std::string_view reference) {
                                          const auto [file, name] = Target(reference);
                                          return file->GameObjectNamed(name);
                                      },
                                      [this](std::string_view reference) {
                                          const auto [file, name] = Target(reference);
                                          return file->AssetsNamed(name);
                                      }};
    for (const ScriptFields& script : m_Scripts)
    {
        for (const BundleScriptField& field : script.description->fields)
        {
            EngineString fault;
            if (!SetScriptFieldValue(*script.behaviour, field, lookup, fault))
                return Fail(m_File, FormatString("%s: %s", script.description->className.c_str(), fault.c_str()));
        }
    }
    return true;
}
}
