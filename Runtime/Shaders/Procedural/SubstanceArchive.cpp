/*
 * Keeps a procedural package's bytes and, per prototype name, one linked blob copied into memory
 * that the archive owns. The linking code stores a blob once through SaveLinkedData and later
 * reads the same memory through GetLinkedData, so a blob lives until the destructor frees it. The
 * class registration also ties the generation system to start-up and shut-down, with the texture
 * reload listener installed only after the system has been made.
 */
#include "Runtime/Shaders/Procedural/SubstanceArchive.h"

#include <cstring>

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/Procedural/ProceduralMaterial.h"
#include "Runtime/Shaders/Procedural/SubstanceSystem.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"

SubstanceArchive::SubstanceArchive(MemLabelId label, ObjectCreationMode mode) : Super(label, mode) {}

SubstanceArchive::~SubstanceArchive()
{
    // The system is told first, so that no computation still reads a blob when the loop below
    // frees it. The pointer is null once the system is gone.
    if (SubstanceSystem* system = GetSubstanceSystemPtr())
        system->ForgetArchive(this);
    for (auto& [name, kept] : m_LinkedBlobs)
        TAMSO_FREE(kMemSubstance, kept.data);
}

template<class TransferFunction>
void SubstanceArchive::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_PackageData, "m_PackageData");
    // The byte array can have any length, so the stream is padded before whatever follows.
    transfer.Align();
}

IMPLEMENT_OBJECT_SERIALIZE(SubstanceArchive)

bool SubstanceArchive::SaveLinkedData(const std::string& prototypeName, const void* blob, size_t size)
{
    // Refusing a second blob keeps the pointers handed out by GetLinkedData valid, as an entry is
    // neither replaced nor freed before the destructor.
    if (HasLinkedData(prototypeName))
    {
        WarningString("Trying to save linked substance data to a package that already has it");
        return false;
    }
    void* const copy = MallocWithLabel(size, 32, kMemSubstance, kAllocateOptionReturnNullIfOutOfMemory, __FILE__,
                                       __LINE__);
    if (copy == nullptr)
    {
        WarningString("Could not allocate memory for a Substance package linked data");
        return false;
    }
    std::memcpy(copy, blob, size);
    m_LinkedBlobs[prototypeName] = {copy, size};
    return true;
}

bool SubstanceArchive::HasLinkedData(const std::string& prototypeName) const
{
    return m_LinkedBlobs.count(prototypeName) != 0;
}

const void* SubstanceArchive::GetLinkedData(const std::string& prototypeName, size_t* size) const
{
    const auto found = m_LinkedBlobs.find(prototypeName);
    if (found == m_LinkedBlobs.end())
        return nullptr;
    if (size != nullptr)
        *size = found->second.size;
    return found->second.data;
}

namespace
{
// The procedural materials' textures follow every reload of all textures.
class ProceduralTextureReload final : public ITextureReloadListener
{
public:
    void OnTexturesReloaded(bool unload, bool reload) override { RebuildAllProceduralMaterials(unload, reload); }
};

constinit ProceduralTextureReload s_ProceduralTextureReload;

void CreateSubstanceSystemCallback()
{
    CreateSubstanceSystem();
    Seams::Set<ITextureReloadListener>(&s_ProceduralTextureReload);
}

void DestroySubstanceSystemCallback()
{
    // The reverse of start-up: the listener goes first, so a texture reload is not passed on while
    // the system is being destroyed.
    Seams::Set<ITextureReloadListener>(nullptr);
    DestroySubstanceSystem();
}
}

void RegisterSubstanceArchiveClass()
{
    RegisterClassImplementation<SubstanceArchive>(nullptr, &CreateSubstanceSystemCallback,
                                                  &DestroySubstanceSystemCallback);
}
