#include "Tools/DataBuilder/BundleWriter.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
constexpr MemLabelId kBundleObjectLabel = kMemBaseObject;

bool Fail(const BundleFileDescription& file, const EngineString& fault)
{
    ErrorString(FormatString("Data builder: %s: %s", file.name.c_str(), fault.c_str()).c_str());
    return false;
}

// The objects of one file, in path-ID order. They stay loaded until the engine is cleaned up.
class BundleFileBuilder
{
public:
    explicit BundleFileBuilder(const BundleFileDescription& file) : m_File(file) {}

    bool Build()
    {
        for (const EngineString& name : m_File.managers)
        {
            if (!AddManager(name))
                return false;
        }
        if (!m_File.levels.empty() && !ApplyLevels())
            return false;
        if (!m_File.assemblies.empty() && !ApplyAssemblies())
            return false;
        for (const EngineString& name : m_File.gameObjects)
            AddGameObject(name);
        return true;
    }

    bool Write(const EngineString& path) { return m_Writer.WriteToFile(path.c_str()); }

private:
    void Add(Object& object) { m_Writer.AddObject(object, ++m_LastPathID); }

    bool AddManager(const EngineString& className)
    {
        const int classID = Object::StringToClassID(className);
        if (classID == -1 || !Object::IsDerivedFromClassID(classID, ClassID(GlobalGameManager)))
            return Fail(m_File, FormatString("'%s' is not a global manager class", className.c_str()));
        Object* manager = Object::Produce(classID, 0, kBundleObjectLabel, kCreateObjectDefault);
        if (manager == nullptr)
            return Fail(m_File, FormatString("the class '%s' is not built", className.c_str()));
        manager->Reset();
        if (classID == ClassID(BuildSettings))
            m_BuildSettings = static_cast<BuildSettings*>(manager);
        else if (classID == ClassID(MonoManager))
            m_MonoManager = static_cast<MonoManager*>(manager);
        Add(*manager);
        return true;
    }

    bool ApplyLevels()
    {
        if (m_BuildSettings == nullptr)
            return Fail(m_File, "levels need a BuildSettings manager in the same file");
        for (const EngineString& level : m_File.levels)
            m_BuildSettings->levels.push_back(ScenePath{level});
        return true;
    }

    bool ApplyAssemblies()
    {
        if (m_MonoManager == nullptr)
            return Fail(m_File, "assemblies need a MonoManager in the same file");
        for (const EngineString& assembly : m_File.assemblies)
            m_MonoManager->GetAssemblyNames().push_back(assembly);
        return true;
    }

    void AddGameObject(const EngineString& name)
    {
        Tamso::GameObject* gameObject = Tamso::NewGameObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kBundleObjectLabel);
        gameObject->SetName(name.c_str());
        Object* transform = Object::Produce(ClassID(Transform), 0, kBundleObjectLabel, kCreateObjectDefault);
        transform->Reset();
        gameObject->AppendComponent(static_cast<Transform*>(transform));
        Add(*gameObject);
        Add(*transform);
    }

    const BundleFileDescription& m_File;
    SerializedFileWriter m_Writer;
    int m_LastPathID = 0;
    BuildSettings* m_BuildSettings = nullptr;
    MonoManager* m_MonoManager = nullptr;
};
}

bool WriteBundle(const BundleDescription& description, std::string_view folder)
{
    if (!DirectoryExists(folder) && !CreateDirectoryRecursive(folder))
    {
        ErrorString(FormatString("Data builder: cannot create the folder %s", EngineString(folder.data(), folder.size()).c_str()).c_str());
        return false;
    }
    for (const BundleFileDescription& file : description.files)
    {
        BundleFileBuilder builder(file);
        if (!builder.Build())
            return false;
        if (!builder.Write(AppendPathName(folder, file.name)))
            return Fail(file, "the file cannot be written");
    }
    return true;
}
