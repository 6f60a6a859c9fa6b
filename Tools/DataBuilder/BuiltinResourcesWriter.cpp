#include "Tools/DataBuilder/BuiltinResourcesWriter.h"

#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
constexpr const char* kFileName = "tamso default resources";
constexpr const char* kEngineNamespace = "TamsoEngine";
constexpr const char* kEngineAssembly = "TamsoEngine.dll";

// The asset of one table entry, named after it; null for a class the builder cannot build.
Object* BuildResource(const BuiltinResourceManager::Resource& resource)
{
    if (resource.classID != ClassID(MonoScript))
        return nullptr;
    MonoScript* script = static_cast<MonoScript*>(Object::Produce(ClassID(MonoScript), 0, kMemBaseObject, kCreateObjectDefault));
    if (script == nullptr)
        return nullptr;
    script->SetClassIdentity(resource.name, kEngineNamespace, kEngineAssembly);
    script->SetName(resource.name);
    return script;
}
}

bool WriteBuiltinResources(std::string_view folder)
{
    BuiltinResourceManager table;
    RegisterBuiltinResources(table);
    dynamic_array<Object*> built(kMemTempAlloc);
    SerializedFileWriter writer;
    for (const BuiltinResourceManager::Resource& resource : table.GetResources())
    {
        if (Object* object = BuildResource(resource))
        {
            built.push_back(object);
            writer.AddObject(*object, resource.localID);
        }
    }
    const EngineString path = AppendPathName(folder, kFileName);
    const bool written = writer.WriteToFile(path.c_str());
    if (!written)
        ErrorString(FormatString("Data builder: cannot write %s", path.c_str()).c_str());
    for (Object* object : built)
        DestroyAndDeleteObject(object);
    return written;
}
