/*
 * Turns the stored names of a script class into the live class and its method cache. Serialized
 * scripts get their names from Transfer, and the awake step then looks the class up through the
 * scripting manager and swaps in a fresh cache. Scripts made from a class go the other way: the
 * names are read from the class first, and the same awake step runs afterwards.
 */
#include "Runtime/Mono/ScriptComponents/MonoScript.h"

#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/ManagedClasses/ScriptingManager.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace
{
const TransferMetaFlags kScriptFieldFlags = 0x10;
const TransferMetaFlags kEditorScriptFlags = 0x1;
const int kMonoScriptVersion = 4;

// The assembly's full display name in the runtime's format, or empty.
EngineString AssemblyDisplayName(ScriptingClassPtr klass)
{
    MonoAssembly* assembly = mono_image_get_assembly(mono_class_get_image(AsMono(klass)));
    MonoAssemblyName* name = assembly != nullptr ? mono_assembly_get_name(assembly) : nullptr;
    char* text = name != nullptr ? mono_stringify_assembly_name(name) : nullptr;
    if (text == nullptr)
        return EngineString();
    // The runtime allocates the text, so it is copied before mono_free returns it.
    EngineString displayName(text);
    mono_free(text);
    return displayName;
}
}

MonoScript::MonoScript(MemLabelId label, ObjectCreationMode mode) : TextAsset(label, mode)
{
}

MonoScript::~MonoScript()
{
    // Gives up this script's reference only; the cache lives on while another holder has retained
    // it.
    ReleaseScriptCache(m_ScriptCache);
}

// The text of the text-asset part is not stored.
template<class TransferFunction>
void MonoScript::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.SetVersion(kMonoScriptVersion);
    transfer.Transfer(m_ExecutionOrder, "m_ExecutionOrder", kScriptFieldFlags);
    transfer.Transfer(m_PropertiesHash, "m_PropertiesHash", kScriptFieldFlags);
    transfer.Transfer(m_ClassName, "m_ClassName", kScriptFieldFlags);
    transfer.Align();
    transfer.Transfer(m_Namespace, "m_Namespace", kScriptFieldFlags);
    transfer.Align();
    transfer.Transfer(m_AssemblyName, "m_AssemblyName", kScriptFieldFlags);
    transfer.Align();
    transfer.Transfer(m_IsEditorScript, "m_IsEditorScript", kEditorScriptFlags);
}

IMPLEMENT_OBJECT_SERIALIZE(MonoScript)

void MonoScript::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    if ((awakeMode & kDidLoadThreaded) == 0)
        Rebuild();
}

void MonoScript::AwakeAfterLoadThreaded()
{
    Rebuild();
}

void MonoScript::Rebuild()
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    ScriptingClassPtr klass = nullptr;
    // Without a manager the class stays null, and RebuildFromClass still installs a cache, marked
    // as class not found.
    if (manager != nullptr)
        klass = manager->FindClassInAssembly(GetScriptClassName().c_str(), m_Namespace.c_str(), m_AssemblyName.c_str());
    RebuildFromClass(klass);
}

void MonoScript::RebuildFromClass(ScriptingClassPtr klass)
{
    // A holder that retained the old cache keeps using it and does not see the new one.
    ReleaseScriptCache(m_ScriptCache);
    m_ScriptCache = BuildScriptCache(klass, m_IsEditorScript, this);
}

void MonoScript::Init(ScriptingClassPtr klass)
{
    m_ClassName = GetScriptingClassName(klass);
    m_Namespace = GetScriptingClassNamespace(klass);
    m_PropertiesHash = 0;
    const EngineString assembly = AssemblyDisplayName(klass);
    // An assembly the runtime cannot name leaves the previous m_AssemblyName in place.
    if (!assembly.empty())
        m_AssemblyName = assembly;
    m_IsEditorScript = false;
}

MonoScript* MonoScript::CreateForClass(ScriptingClassPtr klass)
{
    MonoScript* script = static_cast<MonoScript*>(Object::Produce(kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    if (script == nullptr)
        return nullptr;
    script->Reset();
    // Init has to precede AwakeAfterLoad, because the rebuild there finds the class by the names
    // Init stores.
    script->Init(klass);
    if (ScriptingManager* manager = GetScriptingManagerPtr())
        manager->RegisterScript(script);
    script->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return script;
}

void MonoScript::SetClassIdentity(const EngineString& className, const EngineString& nameSpace, const EngineString& assemblyName)
{
    m_ClassName = className;
    m_Namespace = nameSpace;
    m_AssemblyName = assemblyName;
}

EngineString MonoScript::GetScriptFullClassName() const
{
    // Namespace "Game" and class "Player" give "Game.Player"; with no namespace the result is
    // "Player", without a leading dot.
    if (m_Namespace.empty())
        return m_ClassName;
    return m_Namespace + "." + m_ClassName;
}
