#include "Tools/DataBuilder/BundleWriter.h"

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Files/CurrentDirectory.h"
#include "Runtime/Files/File.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/MeshFilter.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Graphics/Image/ImageDecodeTarget.h"
#include "Runtime/Graphics/Image/ImageDecoding.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ParseShaderText.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/ShaderParseContext.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "Tools/DataBuilder/ComponentValues.h"
#include "Tools/DataBuilder/ScriptFieldValues.h"

namespace
{
constexpr MemLabelId kBundleObjectLabel = kMemBaseObject;

bool Fail(const BundleFileDescription& file, const EngineString& fault)
{
    ErrorString(FormatString("Data builder: %s: %s", file.name.c_str(), fault.c_str()).c_str());
    return false;
}

// The objects of one file, in path-ID order. They stay loaded until the engine is cleaned up.
class BundleFileBuilder : public BundleAssetFinder
{
public:
    BundleFileBuilder(const BundleFileDescription& file, const EngineString& sourceFolder) : m_File(file), m_SourceFolder(sourceFolder) {}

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
        for (const EngineString& path : m_File.audioClips)
        {
            if (!AddAudioClip(path))
                return false;
        }
        for (const EngineString& path : m_File.textAssets)
        {
            if (!AddTextAsset(path))
                return false;
        }
        for (const BundleTexture& texture : m_File.textures)
        {
            if (!AddTexture(texture))
                return false;
        }
        for (const EngineString& path : m_File.shaders)
        {
            if (!AddShader(path))
                return false;
        }
        for (const BundleMaterial& material : m_File.materials)
        {
            if (!AddMaterial(material))
                return false;
        }
        for (const BundleGameObject& gameObject : m_File.gameObjects)
        {
            if (!AddGameObject(gameObject))
                return false;
        }
        return ApplyFieldValues();
    }

    bool Write(const EngineString& path) { return m_Writer.WriteToFile(path.c_str()); }

private:
    void Add(Object& object) { m_Writer.AddObject(object, ++m_LastPathID); }

    bool AddManager(const EngineString& className)
    {
        const int classID = Object::StringToClassID(className);
        if (classID == -1 || (!Object::IsDerivedFromClassID(classID, ClassID(GlobalGameManager)) &&
                              !Object::IsDerivedFromClassID(classID, ClassID(LevelGameManager))))
            return Fail(m_File, FormatString("'%s' is not a global manager class or a level manager class", className.c_str()));
        Object* manager = Object::Produce(classID, 0, kBundleObjectLabel, kCreateObjectDefault);
        if (manager == nullptr)
            return Fail(m_File, FormatString("the class '%s' is not built", className.c_str()));
        manager->Reset();
        for (const BundleManagerSetting& setting : m_File.managerSettings)
        {
            EngineString fault;
            if (setting.manager == className && !SetComponentValue(*manager, setting.value, fault))
                return Fail(m_File, fault);
        }
        if (classID == ClassID(BuildSettings))
            m_BuildSettings = static_cast<BuildSettings*>(manager);
        else if (classID == ClassID(MonoManager))
            m_MonoManager = static_cast<MonoManager*>(manager);
        else if (classID == ClassID(ScriptMapper))
            m_ScriptMapper = static_cast<ScriptMapper*>(manager);
        Add(*manager);
        return true;
    }

    // The clip keeps the file's bytes; the player decodes them when it loads the clip.
    bool AddAudioClip(const EngineString& path)
    {
        const EngineString source = m_SourceFolder.empty() || IsAbsolutePath(path) ? path : AppendPathName(m_SourceFolder, path);
        EngineString bytes;
        if (!ReadStringFromFile(&bytes, source))
            return Fail(m_File, FormatString("the audio file '%s' cannot be read", source.c_str()));
        const int type = AudioClip::GetTypeFromExtension(GetPathNameExtension(path));
        if (type != AudioClip::kTypeWAV)
            return Fail(m_File, FormatString("the audio file '%s' is not a WAV file", path.c_str()));
        AudioClip& clip = Produce<AudioClip>();
        clip.SetName(DeletePathNameExtension(GetLastPathNameComponent(path)).c_str());
        clip.SetAudioData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), type, 0, true);
        Add(clip);
        m_Assets.push_back(&clip);
        return true;
    }

    // The asset keeps the file's bytes exactly as they are.
    bool AddTextAsset(const EngineString& path)
    {
        const EngineString source = m_SourceFolder.empty() || IsAbsolutePath(path) ? path : AppendPathName(m_SourceFolder, path);
        EngineString bytes;
        if (!ReadStringFromFile(&bytes, source))
            return Fail(m_File, FormatString("the text file '%s' cannot be read", source.c_str()));
        TextAsset& asset = Produce<TextAsset>();
        asset.SetName(DeletePathNameExtension(GetLastPathNameComponent(path)).c_str());
        asset.SetScript(TextAsset::ScriptString(bytes.data(), bytes.size()), true);
        Add(asset);
        m_Assets.push_back(&asset);
        return true;
    }

    // The picture in level 0, the mip chain rebuilt from it; nothing is uploaded here.
    bool AddTexture(const BundleTexture& description)
    {
        const EngineString& path = description.path;
        const EngineString source = m_SourceFolder.empty() || IsAbsolutePath(path) ? path : AppendPathName(m_SourceFolder, path);
        EngineString bytes;
        if (!ReadStringFromFile(&bytes, source))
            return Fail(m_File, FormatString("the image file '%s' cannot be read", source.c_str()));
        ImageBuffer picture;
        ImageBufferDecodeTarget target(picture);
        if (!DecodePNGIntoImage(target, bytes.data(), bytes.size()))
            return Fail(m_File, FormatString("the image file '%s' is not a PNG file", path.c_str()));
        Texture2D& texture = Produce<Texture2D>();
        texture.SetName(DeletePathNameExtension(GetLastPathNameComponent(path)).c_str());
        if (!texture.AllocateImage(picture.GetWidth(), picture.GetHeight(), description.format,
                                   description.mipMaps ? Texture2D::kMipmapMask : 0, 1))
            return Fail(m_File, FormatString("the image file '%s' does not fit a texture", path.c_str()));
        ImageRef level;
        texture.GetWriteImageRef(level, 0, 0);
        BlitImage(level, picture, 0);
        texture.RebuildMipMaps();
        texture.SetIsReadable(description.readable);
        texture.SetWrapMode(description.wrapMode);
        texture.SetFilterMode(description.filterMode);
        Add(texture);
        m_Textures.push_back(&texture);
        return true;
    }

    // The text as it is, named by its Shader statement; the player parses it when it loads it.
    bool AddShader(const EngineString& path)
    {
        const EngineString source = m_SourceFolder.empty() || IsAbsolutePath(path) ? path : AppendPathName(m_SourceFolder, path);
        EngineString text;
        if (!ReadStringFromFile(&text, source))
            return Fail(m_File, FormatString("the shader file '%s' cannot be read", source.c_str()));
        const EngineString name = ShaderNameOf(text);
        if (name.empty())
            return Fail(m_File, FormatString("the shader file '%s' names no shader", path.c_str()));
        Shader& shader = Produce<Shader>();
        shader.SetName(name.c_str());
        shader.SetScript(TextAsset::ScriptString(text.c_str(), text.size()), true);
        shader.SetPathName(path);
        Add(shader);
        m_Shaders.push_back(NamedShader{name, &shader});
        if (m_ScriptMapper != nullptr)
            m_ScriptMapper->AddShader(&shader, name.c_str());
        return true;
    }

    // The name in the text's Shader statement, which the parse keeps even when the text is broken
    // further on; nothing is converted.
    static EngineString ShaderNameOf(const EngineString& text)
    {
        ShaderScript::ParserString& name = ShaderScript::GetShaderParseContext().shaderName;
        name.clear();
        ShaderErrors errors;
        ShaderScript::ShaderTextParse parse(text.data(), text.size(), kGfxRendererOpenGLES20, errors);
        parse.Run();
        return EngineString(name.c_str());
    }

    bool AddMaterial(const BundleMaterial& description)
    {
        Shader* shader = nullptr;
        for (const NamedShader& named : m_Shaders)
        {
            if (named.name == description.shaderName)
                shader = named.shader;
        }
        if (shader == nullptr)
            return Fail(m_File, FormatString("the material '%s' names no shader of this file ('%s')", description.name.c_str(),
                                             description.shaderName.c_str()));
        Tamso::Material& material = Produce<Tamso::Material>();
        material.SetName(description.name.c_str());
        material.SetShader(shader);
        Tamso::TamsoPropertySheet& saved = material.GetSavedProperties();
        for (const BundleMaterialColor& color : description.colors)
            saved.m_Colors[PropertyName(color.property)] = ColorRGBAf(color.rgba[0], color.rgba[1], color.rgba[2], color.rgba[3]);
        for (const BundleMaterialFloat& value : description.floats)
            saved.m_Floats[PropertyName(value.property)] = value.value;
        for (const BundleMaterialTexture& texture : description.textures)
        {
            Texture2D* found = nullptr;
            for (Texture2D* candidate : m_Textures)
            {
                if (texture.texture == candidate->GetName())
                    found = candidate;
            }
            if (found == nullptr)
                return Fail(m_File, FormatString("the material '%s' names no texture of this file ('%s')",
                                                 description.name.c_str(), texture.texture.c_str()));
            saved.m_TexEnvs[PropertyName(texture.property)].m_Texture = PPtr<Texture>(found);
        }
        material.SetShaderKeywords(std::vector<EngineString>(description.keywords.begin(), description.keywords.end()));
        material.SetCustomRenderQueue(description.queue);
        Add(material);
        m_Materials.push_back(&material);
        return true;
    }

    static FastPropertyName PropertyName(const EngineString& name)
    {
        FastPropertyName property;
        property.Init(name.c_str());
        return property;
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
        // Loaded now, so that the scripts of this and later files are checked as they are written.
        if (IsMonoRuntimeRunning())
            m_MonoManager->AwakeAfterLoad(kDidLoadFromDisk);
        return true;
    }

    // Active, as a level's objects are; components are added after the activation, so that none
    // is awoken here (no script code runs, no physics object is made).
    bool AddGameObject(const BundleGameObject& description)
    {
        Tamso::GameObject* gameObject = Tamso::NewGameObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kBundleObjectLabel);
        gameObject->SetName(description.name.c_str());
        // Before the components, so that the change is announced to none of them.
        gameObject->SetLayer(description.layer);
        Transform& transform = Produce<Transform>();
        gameObject->AppendComponent(&transform);
        transform.SetLocalTRS(description.position, description.rotation, description.scale);
        if (!description.parent.empty())
        {
            Tamso::GameObject* parent = GameObjectNamed(description.parent);
            if (parent == nullptr)
                return Fail(m_File, FormatString("the parent '%s' of '%s' is no game object named before it",
                                                 description.parent.c_str(), description.name.c_str()));
            transform.SetParent(parent->GetTransform(), 0);
        }
        gameObject->Activate();
        Add(*gameObject);
        Add(transform);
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

    bool AddComponent(Tamso::GameObject& gameObject, const BundleComponent& description)
    {
        const int classID = Object::StringToClassID(description.className);
        if (classID == -1 || !Object::IsDerivedFromClassID(classID, ClassID(Component)) || classID == ClassID(Transform) ||
            Object::IsDerivedFromClassID(classID, ClassID(MonoBehaviour)))
            return Fail(m_File, FormatString("'%s' is not a native component class", description.className.c_str()));
        Object* component = Object::Produce(classID, 0, kBundleObjectLabel, kCreateObjectDefault);
        if (component == nullptr)
            return Fail(m_File, FormatString("the class '%s' is not built", description.className.c_str()));
        component->Reset();
        for (const BundleComponentValue& value : description.values)
        {
            EngineString fault;
            if (!SetComponentValue(*component, value, fault, this))
                return Fail(m_File, fault);
        }
        if (!description.builtinMesh.empty() && !SetBuiltinMesh(*component, description.builtinMesh))
            return false;
        if (!description.materials.empty() && !SetMaterials(*component, description.materials))
            return false;
        gameObject.AppendComponent(static_cast<Tamso::Component*>(component));
        Add(*component);
        return true;
    }

    // The filter refers to the mesh in the built-in resource file through a stand-in object
    // that is declared to live there.
    bool SetBuiltinMesh(Object& component, const EngineString& name)
    {
        if (!Object::IsDerivedFromClassID(component.GetClassIDVirtual(), ClassID(MeshFilter)))
            return Fail(m_File, FormatString("a 'mesh' line needs a mesh filter, not %s",
                                             Object::ClassIDToString(component.GetClassIDVirtual()).c_str()));
        Mesh* const standIn = static_cast<Mesh*>(BuiltinStandIn(ClassID(Mesh), name));
        if (standIn == nullptr)
            return Fail(m_File, FormatString("'%s' is no built-in mesh", name.c_str()));
        static_cast<MeshFilter&>(component).SetSharedMeshObject(standIn);
        return true;
    }

    // A new object of the class declared to be the built-in resource of that class and name;
    // null when the built-in resource file has no such resource.
    Object* BuiltinStandIn(int classID, const EngineString& name)
    {
        BuiltinResourceManager table;
        RegisterBuiltinResources(table);
        int localID = 0;
        for (const BuiltinResourceManager::Resource& resource : table.GetResources())
        {
            if (resource.classID == classID && name == resource.name)
                localID = resource.localID;
        }
        if (localID == 0)
            return nullptr;
        if (m_BuiltinFileID == 0)
        {
            FileIdentifier builtin;
            builtin.pathName = BuiltinResourceManager::kResourceFile;
            m_BuiltinFileID = m_Writer.AddExternalReference(builtin);
        }
        Object* const standIn = Object::Produce(classID, 0, kBundleObjectLabel, kCreateObjectDefault);
        standIn->Reset();
        m_Writer.AddExternalObject(standIn->GetInstanceID(), m_BuiltinFileID, localID);
        return standIn;
    }

    bool SetMaterials(Object& component, const BundleNames& names)
    {
        if (!Object::IsDerivedFromClassID(component.GetClassIDVirtual(), ClassID(Renderer)))
            return Fail(m_File, FormatString("a 'materials' line needs a renderer, not %s",
                                             Object::ClassIDToString(component.GetClassIDVirtual()).c_str()));
        Renderer& renderer = static_cast<Renderer&>(component);
        renderer.SetMaterialCount(static_cast<int>(names.size()));
        for (size_t slot = 0; slot < names.size(); ++slot)
        {
            Tamso::Material* found = nullptr;
            for (Tamso::Material* material : m_Materials)
            {
                if (names[slot] == material->GetName())
                    found = material;
            }
            if (found == nullptr)
                found = static_cast<Tamso::Material*>(BuiltinStandIn(ClassID(Material), names[slot]));
            if (found == nullptr)
                return Fail(m_File, FormatString("no material of this file or of the built-in resource file is named '%s'",
                                                 names[slot].c_str()));
            renderer.SetMaterial(PPtr<Tamso::Material>(found), static_cast<int>(slot));
        }
        return true;
    }

    Tamso::GameObject* GameObjectNamed(std::string_view name) const
    {
        for (Tamso::GameObject* gameObject : m_GameObjects)
        {
            if (name == gameObject->GetName())
                return gameObject;
        }
        return nullptr;
    }

    Object* FindAsset(std::string_view name, int classID) const override
    {
        const auto named = [&](Object* asset) {
            return name == asset->GetName() && Object::IsDerivedFromClassID(asset->GetClassIDVirtual(), classID);
        };
        for (Object* asset : m_Assets)
        {
            if (named(asset))
                return asset;
        }
        for (Texture2D* texture : m_Textures)
        {
            if (named(texture))
                return texture;
        }
        for (Tamso::Material* material : m_Materials)
        {
            if (named(material))
                return material;
        }
        return nullptr;
    }

    Object* AssetNamed(std::string_view name) const
    {
        for (Object* asset : m_Assets)
        {
            if (name == asset->GetName())
                return asset;
        }
        return nullptr;
    }

    bool AddScript(Tamso::GameObject& gameObject, const BundleScript& description)
    {
        if (!IsMonoRuntimeRunning())
            return Fail(m_File, "scripts need the scripting runtime");
        MonoScript* script = ScriptAsset(description);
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

    // One asset per class in each file, added before its first component.
    MonoScript* ScriptAsset(const BundleScript& description)
    {
        for (const ScriptFields& added : m_Scripts)
        {
            if (added.description->assembly == description.assembly && added.description->className == description.className)
                return added.script;
        }
        const size_t dot = description.className.rfind('.');
        const EngineString name = dot == EngineString::npos ? description.className : description.className.substr(dot + 1);
        const EngineString nameSpace = dot == EngineString::npos ? EngineString() : description.className.substr(0, dot);
        MonoScript& script = Produce<MonoScript>();
        script.SetName(name.c_str());
        script.SetClassIdentity(name, nameSpace, description.assembly);
        script.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        if (script.GetScriptType() != kScriptTypeMonoBehaviourDerived)
            return nullptr;
        Add(script);
        return &script;
    }

    // After every game object exists, so that a field may name any of them.
    bool ApplyFieldValues()
    {
        const FieldReferenceLookup lookup{[this](std::string_view name) { return GameObjectNamed(name); },
                                          [this](std::string_view name) { return AssetNamed(name); }};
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

    template<class T>
    static T& Produce()
    {
        T& object = *static_cast<T*>(Object::Produce(T::kClassID, 0, kBundleObjectLabel, kCreateObjectDefault));
        object.Reset();
        return object;
    }

    struct NamedShader
    {
        EngineString name;
        Shader* shader;
    };

    struct ScriptFields
    {
        MonoBehaviour* behaviour;
        MonoScript* script;
        const BundleScript* description;
    };

    const BundleFileDescription& m_File;
    const EngineString& m_SourceFolder;
    SerializedFileWriter m_Writer;
    int m_LastPathID = 0;
    BuildSettings* m_BuildSettings = nullptr;
    MonoManager* m_MonoManager = nullptr;
    ScriptMapper* m_ScriptMapper = nullptr;
    dynamic_array<Texture2D*> m_Textures{kMemTempAlloc};
    std::vector<NamedShader> m_Shaders;
    std::vector<Tamso::Material*> m_Materials;
    int m_BuiltinFileID = 0;
    dynamic_array<Tamso::GameObject*> m_GameObjects{kMemTempAlloc};
    dynamic_array<Object*> m_Assets{kMemTempAlloc};  // the text assets and audio clips, by name
    dynamic_array<ScriptFields> m_Scripts{kMemTempAlloc};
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
        BundleFileBuilder builder(file, description.sourceFolder);
        if (!builder.Build())
            return false;
        if (!builder.Write(AppendPathName(folder, file.name)))
            return Fail(file, "the file cannot be written");
    }
    return true;
}
