#pragma once

#include <map>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"
#include "Runtime/Shaders/AlignedString.h"
#include "Runtime/Utilities/EngineString.h"

class Shader;

// Orders shader references by instance ID.
struct ShaderReferenceLess
{
    bool operator()(const PPtr<Shader>& a, const PPtr<Shader>& b) const { return a.GetInstanceID() < b.GetInstanceID(); }
};

// Shaders by name: the serialized map from shader to name, and an index from name to shaders
// rebuilt from it (equal names in ascending instance-ID order).
class NameToObjectMap
{
public:
    typedef std::map<PPtr<Shader>, AlignedString, ShaderReferenceLess> ObjectToName;
    typedef std::multimap<EngineString, PPtr<Shader>> NameToObject;

    // A shader already in the map keeps its first name.
    void Add(PPtr<Shader> shader, const EngineString& name);
    void RebuildNameIndex();
    // The last resolving shader of the name that is not a hidden built-in object, else the
    // first resolving one; null when none resolves.
    Shader* FindByExactName(const EngineString& name) const;
    const ObjectToName& GetObjectToName() const { return m_ObjectToName; }

    static const char* GetTypeString() { return "NameToObjectMap"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    ObjectToName m_ObjectToName;
    NameToObject m_NameToObject;
};

// The global manager (manager-context slot 4) that finds the game's shaders by name, old names of
// built-in shaders included.
class ScriptMapper : public GlobalGameManager
{
    TAMSO_OBJECT_CLASS(ScriptMapper, GlobalGameManager)
    DECLARE_OBJECT_SERIALIZE()

public:
    ScriptMapper(MemLabelId label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

    bool ExcludeFromReferenceScan() const override { return true; }

    // The shader of the name, else the shader of its new name when it is an old one; null
    // when neither is found. Names are case-sensitive.
    Shader* FindShader(const char* name) const;
    Shader* FindShaderByExactName(const char* name) const;
    // Registers a shader under a name (the data builder fills the map this way).
    void AddShader(Shader* shader, const char* name);
    const NameToObjectMap& GetShaders() const { return m_Shaders; }

private:
    NameToObjectMap m_Shaders;
};

// The script mapper of the manager context; null before the global managers are loaded.
ScriptMapper* GetScriptMapperPtr();
ScriptMapper& GetScriptMapper();
// The new name of an old built-in shader name; null when the name is not an old one.
const char* FindNewShaderName(const char* name);

void RegisterScriptMapperClass();
