#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Procedural/ProceduralSourceTexture.h"
#include "Runtime/Shaders/Procedural/SubstanceTypes.h"
#include "Runtime/Threads/Mutex.h"

class ProceduralTexture;
class SubstanceArchive;
class Texture2D;

// A 16-byte identifier stored as its bytes one by one.
struct SubstanceHash
{
    uint8_t bytes[16] = {};

    bool IsZero() const;
    static const char* GetTypeString() { return "Hash128"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// What the kit reads for one image input: the source texture, the image filled from it, the
// kit's request and, for 16-bit formats, the converted buffer. The source is followed through
// its lifetime, so that a texture destroyed while the material keeps it, even during a
// generation, reads as no source.
struct SubstanceTextureInput
{
    ProceduralSourceTexture source;
    ImageBuffer image;
    ProceduralKit::ImageInputRecord record;
    void* buffer16 = nullptr;

    SubstanceTextureInput() = default;
    ~SubstanceTextureInput();
    SubstanceTextureInput(const SubstanceTextureInput&) = delete;
    SubstanceTextureInput& operator=(const SubstanceTextureInput&) = delete;
};

// The process-wide lock of every material's inputs, and the material the linker's UID
// callback renames for.
struct SubstanceInputsLock
{
    Mutex mutex;
    ProceduralMaterial* materialBeingLinked = nullptr;
};
SubstanceInputsLock& GetSubstanceInputsLock();

// A material whose textures the procedural-texture kit generates from a package graph.
class ProceduralMaterial : public Tamso::Material
{
    TAMSO_OBJECT_CLASS(ProceduralMaterial, Tamso::Material)
    DECLARE_OBJECT_SERIALIZE()

public:
    ProceduralMaterial(MemLabelId label, ObjectCreationMode mode);
    ~ProceduralMaterial() override;

    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    void AwakeAfterLoadThreaded() override;

    // Scripting operations.
    bool HasProceduralProperty(const std::string& name);
    bool GetProceduralBoolean(const std::string& name);
    float GetProceduralFloat(const std::string& name);
    void GetProceduralVector(const std::string& name, float out[4]);
    int GetProceduralEnum(const std::string& name);
    Texture2D* GetProceduralTexture(const std::string& name);
    void SetProceduralFloat(const std::string& name, float value);
    void SetProceduralBoolean(const std::string& name, bool value);
    void SetProceduralVector(const std::string& name, const float value[4]);
    void SetProceduralEnum(const std::string& name, int index);
    void SetProceduralTexture(const std::string& name, Texture2D* texture);
    bool IsProceduralPropertyCached(const std::string& name) const;
    void CacheProceduralProperty(const std::string& name, bool cached);
    void ClearCache();
    ProceduralCacheSize GetCacheSize() const;
    void SetCacheSize(ProceduralCacheSize size);
    void RebuildTextures();
    // Rebuilds and waits for the result; gives up with an error naming the material after the
    // system's longest wait.
    void RebuildTexturesImmediately();
    bool IsProcessing();
    bool IsLoadTimeGenerated() const;
    void SetLoadTimeGenerated(bool generated);
    ProceduralTexture* GetGeneratedTexture(const std::string& name) const;
    std::string GetPreset() const;
    bool SetPreset(const std::string& preset);

    // Engine operations.
    ProceduralMaterial* Clone();
    void UpdateAnimation(float time);
    void SetInputValue(const std::string& name, const SubstanceInputValue& value);
    void ClampInputValue(const SubstanceInput& input, float value[4]) const;
    void ReleaseLinkedData();
    void ResolveReferences(bool threaded);
    void RebuildClonedTextures();
    // Generation thread: computes the request's textures; false drops the request.
    bool GenerateNow(SubstanceRequest& request);
    void ApplyTextureInput(uint32_t inputIndex, ProceduralKit::ImageInputRecord& record);

    // State.
    // The flags and the loading behaviour are read and changed by the main and the generation
    // thread.
    bool IsBroken() const { return (GetFlags() & kProceduralBroken) != 0; }
    bool IsLinked() const { return m_LinkedData != nullptr; }
    uint32_t GetFlags() const { return std::atomic_ref<uint32_t>(const_cast<uint32_t&>(m_Flags)).load(); }
    void SetFlags(uint32_t flags) { std::atomic_ref<uint32_t>(m_Flags).store(flags); }
    void AddFlags(uint32_t flags) { std::atomic_ref<uint32_t>(m_Flags).fetch_or(flags); }
    ProceduralLoadingBehavior GetLoadingBehavior() const
    {
        return static_cast<ProceduralLoadingBehavior>(std::atomic_ref<int>(const_cast<int&>(m_LoadingBehavior)).load());
    }
    void SetLoadingBehavior(ProceduralLoadingBehavior behavior) { std::atomic_ref<int>(m_LoadingBehavior).store(behavior); }
    int GetAnimationUpdateRate() const { return m_AnimationUpdateRate; }
    void SetAnimationUpdateRate(int rate) { m_AnimationUpdateRate = rate; }
    SubstanceArchive* GetArchive() const { return m_Archive; }
    void SetArchivePPtr(PPtr<SubstanceArchive> archive) { m_SubstancePackage = archive; }
    SubstanceLinkedData* GetLinkedData() const { return m_LinkedData; }
    void AttachLinkedData(SubstanceLinkedData* data) { m_LinkedData = data; }
    int GetLoadBatch() const { return m_LoadBatch; }
    const std::string& GetPrototypeName() const { return m_PrototypeName; }
    void SetPrototypeName(const std::string& name) { m_PrototypeName = name; }
    std::vector<SubstanceInput>& GetInputs() { return m_Inputs; }
    const std::vector<SubstanceInput>& GetInputs() const { return m_Inputs; }
    const std::vector<ProceduralTexture*>& GetTextures() const { return m_TexturePointers; }
    std::vector<PPtr<ProceduralTexture>>& GetTexturePPtrs() { return m_Textures; }
    // The texture of the material with the instance ID, or null.
    ProceduralTexture* FindTexture(int instanceID) const;
    const SubstanceHash& GetHash() const { return m_Hash; }
    void SetHash(const SubstanceHash& hash) { m_Hash = hash; }
    SubstanceInput* FindInput(const std::string& name);
    const SubstanceInput* FindInput(const std::string& name) const;

private:
    void ApplyInputs(int pass, std::set<uint32_t>& wanted, bool& changed);
    void ApplyOutputs(int pass, std::set<uint32_t>& wanted, const std::set<uint32_t>& loaded, bool& changed);
    void QueueVector(const std::string& name, const float value[4]);

    int m_Width = 9;
    int m_Height = 9;
    std::vector<PPtr<ProceduralTexture>> m_Textures;
    alignas(4) uint32_t m_Flags = 0;
    alignas(4) int m_LoadingBehavior = kProceduralGenerate;
    PPtr<SubstanceArchive> m_SubstancePackage;
    std::vector<SubstanceInput> m_Inputs;
    std::string m_PrototypeName;
    int m_AnimationUpdateRate = 42;
    SubstanceHash m_Hash;

    SubstanceArchive* m_Archive = nullptr;
    SubstanceLinkedData* m_LinkedData = nullptr;
    std::vector<ProceduralTexture*> m_TexturePointers;
    std::vector<SubstanceTextureInput*> m_TextureInputs;
    float m_LastAnimationTime = 0.0f;
    int m_LoadBatch = 0;
};

void RegisterProceduralMaterialClass();
// After a texture quality change, and when every texture is unloaded or reloaded.
void RebuildAllProceduralMaterials(bool unload, bool reload);
