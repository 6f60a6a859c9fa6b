/*
 * Keeps a material's named inputs and generated textures, and passes the computing itself to the
 * SubstanceSystem. Loading fills the serialized fields, ResolveReferences turns their instance IDs
 * into pointers, and the awake functions queue linking or generation. The script setters look the
 * name up and queue a value, while SetInputValue clamps and stores one and marks the input for the
 * next generation. Value getters and setters take one process-wide lock. Linked data is shared
 * between materials by reference count, and a clone starts on the original's textures until its
 * first rebuild gives it copies.
 */
#include "Runtime/Shaders/Procedural/ProceduralMaterial.h"

#include <algorithm>
#include <cmath>

#include "Platform/ProceduralKit/KitRenderer.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/Procedural/ProceduralTexture.h"
#include "Runtime/Shaders/Procedural/SubstanceArchive.h"
#include "Runtime/Shaders/Procedural/SubstanceLinking.h"
#include "Runtime/Shaders/Procedural/SubstanceSystem.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// int(x + 0.5) truncated, as integer inputs are stored.
int RoundInput(float x)
{
    // 2.4 becomes 2.9 and is stored as 2, while 2.5 becomes 3.0 and is stored as 3. The cast cuts
    // toward zero, so -1.2 becomes -0.7 and is stored as 0.
    return static_cast<int>(x + 0.5f);
}

// Finds an object by instance ID, giving null for ID 0, for an unknown object and for one of
// another type, since dynamic_cast rejects the last. Pass threaded as true when off the main
// thread, so that the lookup goes through the thread-safe table call instead of a PPtr conversion.
template<class T>
T* LookUp(int instanceID, bool threaded)
{
    if (instanceID == 0)
        return nullptr;
    if (threaded)
        return dynamic_cast<T*>(Object::IDToPointerThreadSafe(instanceID));
    return dynamic_cast<T*>(static_cast<Object*>(PPtr<Object>(instanceID)));
}
}

SubstanceInputsLock& GetSubstanceInputsLock()
{
    // A function-local static is built on the first call, and the language makes that first call
    // safe when several threads race for it.
    static SubstanceInputsLock s_Lock;
    return s_Lock;
}

bool SubstanceHash::IsZero() const
{
    return std::all_of(std::begin(bytes), std::end(bytes), [](uint8_t b) { return b == 0; });
}

// Stores the hash as sixteen separately named byte fields. The names are part of the serialized
// layout, so changing one would stop existing data from matching.
template<class TransferFunction>
void SubstanceHash::Transfer(TransferFunction& transfer)
{
    static const char* const kNames[16] = {"bytes[0]",  "bytes[1]",  "bytes[2]",  "bytes[3]", "bytes[4]",  "bytes[5]",
                                           "bytes[6]",  "bytes[7]",  "bytes[8]",  "bytes[9]", "bytes[10]", "bytes[11]",
                                           "bytes[12]", "bytes[13]", "bytes[14]", "bytes[15]"};
    for (int i = 0; i < 16; ++i)
        transfer.Transfer(bytes[i], kNames[i]);
}

SubstanceTextureInput::~SubstanceTextureInput()
{
    // The converted buffer belongs to this struct alone. Copying is deleted, so two inputs cannot
    // free the same buffer.
    if (buffer16 != nullptr)
        TAMSO_FREE(kMemSubstance, buffer16);
}

ProceduralMaterial::ProceduralMaterial(MemLabelId label, ObjectCreationMode mode) : Super(label, mode)
{
    // Without a system the batch stays at its default of 0.
    if (SubstanceSystem* system = GetSubstanceSystemPtr())
        m_LoadBatch = system->GetLoadBatch();
}

ProceduralMaterial::~ProceduralMaterial()
{
    // The system has to drop the material first, while the linked data and input slots that it
    // could still reach through it exist.
    if (SubstanceSystem* system = GetSubstanceSystemPtr())
        system->ForgetMaterial(this);
    ReleaseLinkedData();
    for (SubstanceTextureInput* input : m_TextureInputs)
        TAMSO_DELETE(input, kMemSubstance);
    // The generated textures are found by instance, never through the kept pointers: the same
    // collection of unused assets may have freed them before this material.
    for (const PPtr<ProceduralTexture>& pointer : m_Textures)
        if (ProceduralTexture* texture = dynamic_cast<ProceduralTexture*>(Object::IDToPointer(pointer.GetInstanceID())))
            if (texture->GetMaterial() == this)
                texture->SetMaterial(nullptr);
}

// Reads or writes the serialized fields. The order of the calls is the order of the data, so a
// field moved here no longer lines up with data written in the old order.
template<class TransferFunction>
void ProceduralMaterial::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Gives a material without a prototype name its own name before the fields are written. When
    // reading, the stored string replaces this one, which is why the same test is made again
    // below.
    if (m_PrototypeName.empty())
        m_PrototypeName = GetName();
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_Textures, "m_Textures");
    transfer.Transfer(m_Flags, "m_Flags");
    transfer.Transfer(m_LoadingBehavior, "m_LoadingBehavior");
    transfer.Transfer(m_SubstancePackage, "m_SubstancePackage");
    transfer.Transfer(m_Inputs, "m_Inputs");
    transfer.Transfer(m_PrototypeName, "m_PrototypeName");
    transfer.Align();
    transfer.Transfer(m_AnimationUpdateRate, "m_AnimationUpdateRate");
    transfer.Transfer(m_Hash, "m_Hash");
    if (transfer.IsReading())
    {
        if (m_PrototypeName.empty())
            m_PrototypeName = GetName();
        m_Flags &= ~kProceduralClearedOnRead;
        // Cached marks do not survive a load. Each input is marked to be sent, because a newly
        // linked handle has received none of the loaded values, and the first pass of ApplyInputs
        // skips inputs that carry neither this mark nor the changed mark.
        for (SubstanceInput& input : m_Inputs)
            input.flags = (input.flags & ~(kInputCached | kInputSendNext)) | kInputSendNext;
    }
}

IMPLEMENT_OBJECT_SERIALIZE(ProceduralMaterial)

SubstanceInput* ProceduralMaterial::FindInput(const std::string& name)
{
    for (SubstanceInput& input : m_Inputs)
        if (input.name.size() == name.size() && input.name.compare(0, name.size(), name) == 0)
            return &input;
    return nullptr;
}

const SubstanceInput* ProceduralMaterial::FindInput(const std::string& name) const
{
    // The cast is harmless because the other overload only searches and modifies nothing.
    return const_cast<ProceduralMaterial*>(this)->FindInput(name);
}

// Searches the resolved pointers rather than the serialized references, so it finds nothing until
// ResolveReferences has filled them.
ProceduralTexture* ProceduralMaterial::FindTexture(int instanceID) const
{
    for (ProceduralTexture* texture : m_TexturePointers)
        if (texture != nullptr && texture->GetInstanceID() == instanceID)
            return texture;
    return nullptr;
}

// Turns the serialized instance IDs into the pointers that generation works with. It may run again
// on the same material, as it does after a clone's textures are copied: the input slots are reused
// and the texture pointers rebuilt. An early return with the broken flag makes GenerateNow do no
// work for the material.
void ProceduralMaterial::ResolveReferences(bool threaded)
{
    if (m_Textures.empty())
    {
        AddFlags(kProceduralBroken);
        return;
    }
    m_Archive = LookUp<SubstanceArchive>(m_SubstancePackage.GetInstanceID(), threaded);
    if (m_Archive == nullptr)
    {
        m_SubstancePackage = PPtr<SubstanceArchive>();
        // A baked material is not regenerated, so it can do without its package; for the other
        // behaviours a missing package is fatal.
        if (GetLoadingBehavior() != kProceduralBaked)
        {
            AddFlags(kProceduralBroken);
            return;
        }
    }
    // Slot k belongs to the k-th image input in the order of m_Inputs. With inputs float, image,
    // float, image, the two images get slots 0 and 1. ApplyInputs and ApplyTextureInput count the
    // same way, so the order of m_Inputs must stay fixed once the slots are filled.
    size_t k = 0;
    for (SubstanceInput& input : m_Inputs)
    {
        if (input.internalType != ProceduralKit::kInputImage)
            continue;
        // Slots are allocated one by one and held by pointer, so their addresses stay the same
        // when the vector grows. That matters because the kit is given the address of a slot's
        // record.
        while (m_TextureInputs.size() <= k)
            m_TextureInputs.push_back(TAMSO_NEW(SubstanceTextureInput, kMemSubstance)());
        Texture2D* const source = LookUp<Texture2D>(input.value.texture.GetInstanceID(), threaded);
        if (source == nullptr)
            input.value.texture = PPtr<Texture2D>();
        m_TextureInputs[k]->source.Set(source);
        ++k;
    }
    // Starting from nulls means that entries after a missing texture read as null when the loop
    // stops early, instead of keeping pointers from a previous call.
    m_TexturePointers.assign(m_Textures.size(), nullptr);
    for (size_t i = 0; i < m_Textures.size(); ++i)
    {
        ProceduralTexture* const texture = LookUp<ProceduralTexture>(m_Textures[i].GetInstanceID(), threaded);
        if (texture == nullptr)
        {
            m_Textures[i] = PPtr<ProceduralTexture>();
            AddFlags(kProceduralBroken);
            return;
        }
        m_TexturePointers[i] = texture;
        // The first material to claim a texture keeps it. An unrebuilt clone therefore refers to
        // the original's textures without taking them over.
        if (texture->GetMaterial() == nullptr)
            texture->SetMaterial(this);
    }
}

// The part of loading that runs off the main thread: references are resolved through the
// thread-safe lookup, then linking is queued unless the loading behaviour is one of the three
// excluded here.
void ProceduralMaterial::AwakeAfterLoadThreaded()
{
    ResolveReferences(true);
    if (GetLoadingBehavior() != kProceduralDoNothing && GetLoadingBehavior() != kProceduralGenerateOnMainThread &&
        GetLoadingBehavior() != kProceduralBaked)
        GetSubstanceSystem().QueueLinking(this);
}

void ProceduralMaterial::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    SubstanceSystem* const system = GetSubstanceSystemPtr();
    // When the threaded part has run, it has resolved the references and made its own decision
    // about linking, so neither is repeated here.
    if (!(awakeMode & kDidLoadThreaded))
    {
        ResolveReferences(false);
        if (GetLoadingBehavior() != kProceduralDoNothing && system != nullptr)
            system->QueueGeneration(this);
    }
    if (system != nullptr)
        system->RegisterAnimatedMaterial(this);
}

// Brings a value into the form the input accepts, in place. Components beyond the input's own
// count are left as they were.
void ProceduralMaterial::ClampInputValue(const SubstanceInput& input, float value[4]) const
{
    if (input.type == kProceduralPropertyEnum && !input.enumValues.empty())
    {
        // The value is cut to an integer, not rounded, as GetProceduralEnum does when it reads it
        // back. With items 10, 20 and 30, 20.9 matches 20 and is left alone, while 25 matches
        // nothing and becomes 10, the first item.
        const int wanted = static_cast<int>(value[0]);
        if (std::none_of(input.enumValues.begin(), input.enumValues.end(),
                         [wanted](const SubstanceEnumItem& item) { return item.value == wanted; }))
            value[0] = static_cast<float>(input.enumValues.front().value);
        return;
    }
    const int components = SubstanceComponentCount(input.internalType);
    const bool isInt = SubstanceIsIntType(input.internalType);
    for (int c = 0; c < components; ++c)
    {
        if (isInt)
        {
            // Integer inputs are rounded even without a range. With a range of 0 to 10, 10.6
            // rounds to 11 and is then held to 10; fractional limits are cut first, so a maximum
            // of 3.7 acts as 3.
            int r = RoundInput(value[c]);
            if (input.flags & kInputHasRange)
            {
                if (r < static_cast<int>(input.minimum))
                    r = static_cast<int>(input.minimum);
                else
                    r = std::min(r, static_cast<int>(input.maximum));
            }
            value[c] = static_cast<float>(r);
        }
        else if (input.flags & kInputHasRange)
        {
            if (value[c] < input.minimum)
                value[c] = input.minimum;
            else if (value[c] > input.maximum)
                value[c] = input.maximum;
        }
    }
}

// Stores a value straight into the input, ignoring unknown names. The changed mark makes the next
// generation push the value and look for the textures it alters.
void ProceduralMaterial::SetInputValue(const std::string& name, const SubstanceInputValue& value)
{
    Mutex::AutoLock lock(GetSubstanceInputsLock().mutex);
    SubstanceInput* const input = FindInput(name);
    if (input == nullptr)
        return;
    float clamped[4] = {value.scalar[0], value.scalar[1], value.scalar[2], value.scalar[3]};
    ClampInputValue(*input, clamped);
    // For a texture input the word carries the instance ID of the texture, and the clamped scalars
    // are not used.
    if (input->type == kProceduralPropertyTexture)
        input->value.texture = PPtr<Texture2D>(value.word);
    else
        std::copy(clamped, clamped + SubstanceComponentCount(input->internalType), input->value.scalar);
    input->flags |= kInputChanged;
    // While this flag is set, ApplyInputs skips size and seed inputs, so the new value would not
    // reach the kit. Clearing the flag, dropping the linked data and linking this material by
    // itself makes the input adjustable from here on; the release also marks the inputs to be sent
    // again.
    if ((GetFlags() & kProceduralFixedSizeAndSeed) && SubstanceIsSizeOrSeedInput(name))
    {
        SetFlags(GetFlags() & ~kProceduralFixedSizeAndSeed);
        ReleaseLinkedData();
        std::vector<ProceduralMaterial*> alone = {this};
        LinkSubstances(alone);
    }
}

bool ProceduralMaterial::HasProceduralProperty(const std::string& name)
{
    Mutex::AutoLock lock(GetSubstanceInputsLock().mutex);
    return FindInput(name) != nullptr;
}

bool ProceduralMaterial::GetProceduralBoolean(const std::string& name)
{
    Mutex::AutoLock lock(GetSubstanceInputsLock().mutex);
    const SubstanceInput* const input = FindInput(name);
    return input != nullptr && input->value.scalar[0] > 0.5f;
}

float ProceduralMaterial::GetProceduralFloat(const std::string& name)
{
    Mutex::AutoLock lock(GetSubstanceInputsLock().mutex);
    const SubstanceInput* const input = FindInput(name);
    return input != nullptr ? input->value.scalar[0] : 0.0f;
}

void ProceduralMaterial::GetProceduralVector(const std::string& name, float out[4])
{
    Mutex::AutoLock lock(GetSubstanceInputsLock().mutex);
    const SubstanceInput* const input = FindInput(name);
    for (int c = 0; c < 4; ++c)
        out[c] = input != nullptr ? input->value.scalar[c] : 0.0f;
}

// Returns the position in the item list, not the item's value: with items 10, 20 and 30 and a
// stored 20, the result is 1. An unknown input or a value not in the list gives -1.
int ProceduralMaterial::GetProceduralEnum(const std::string& name)
{
    Mutex::AutoLock lock(GetSubstanceInputsLock().mutex);
    const SubstanceInput* const input = FindInput(name);
    if (input == nullptr)
        return -1;
    const int wanted = static_cast<int>(input->value.scalar[0]);
    for (size_t i = 0; i < input->enumValues.size(); ++i)
        if (input->enumValues[i].value == wanted)
            return static_cast<int>(i);
    return -1;
}

Texture2D* ProceduralMaterial::GetProceduralTexture(const std::string& name)
{
    Mutex::AutoLock lock(GetSubstanceInputsLock().mutex);
    const SubstanceInput* const input = FindInput(name);
    if (input == nullptr || input->internalType != ProceduralKit::kInputImage)
        return nullptr;
    return input->value.texture;
}

// Common end of the float, boolean, vector and enum setters. It drops unknown names and hands the
// value on unclamped, without writing to m_Inputs itself. It copies four components, so callers
// must pass an array of at least four.
void ProceduralMaterial::QueueVector(const std::string& name, const float value[4])
{
    Mutex::AutoLock lock(GetSubstanceInputsLock().mutex);
    if (FindInput(name) == nullptr)
        return;
    SubstanceInputValue queued;
    std::copy(value, value + 4, queued.scalar);
    GetSubstanceSystem().QueueInputValue(this, name, queued);
}

void ProceduralMaterial::SetProceduralFloat(const std::string& name, float value)
{
    const float v[4] = {value, 0.0f, 0.0f, 0.0f};
    QueueVector(name, v);
}

void ProceduralMaterial::SetProceduralBoolean(const std::string& name, bool value)
{
    const float v[4] = {value ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f};
    QueueVector(name, v);
}

void ProceduralMaterial::SetProceduralVector(const std::string& name, const float value[4])
{
    QueueVector(name, value);
}

// The reverse of GetProceduralEnum: index 1 in a list of 10, 20 and 30 queues 20. An index outside
// the list is ignored.
void ProceduralMaterial::SetProceduralEnum(const std::string& name, int index)
{
    Mutex::AutoLock lock(GetSubstanceInputsLock().mutex);
    const SubstanceInput* const input = FindInput(name);
    if (input == nullptr || index < 0 || index >= static_cast<int>(input->enumValues.size()))
        return;
    const float v[4] = {static_cast<float>(input->enumValues[index].value), 0.0f, 0.0f, 0.0f};
    // QueueVector takes the same lock again, so this call depends on the mutex letting its owner
    // lock it twice.
    QueueVector(name, v);
}

void ProceduralMaterial::SetProceduralTexture(const std::string& name, Texture2D* texture)
{
    Mutex::AutoLock lock(GetSubstanceInputsLock().mutex);
    // Counts the texture inputs before the named one to find its slot. The count goes by type here
    // and by internalType in ResolveReferences, so the two must agree on which inputs are images.
    size_t k = 0;
    for (SubstanceInput& input : m_Inputs)
    {
        if (input.name == name.c_str())
        {
            if (input.type != kProceduralPropertyTexture || k >= m_TextureInputs.size())
                return;
            // The slot takes the new source at once, while the input's own reference goes through
            // the queue as an instance ID, with 0 for no texture.
            m_TextureInputs[k]->source.Set(texture);
            SubstanceInputValue queued;
            queued.word = texture != nullptr ? texture->GetInstanceID() : 0;
            GetSubstanceSystem().QueueInputValue(this, name, queued);
            return;
        }
        if (input.type == kProceduralPropertyTexture)
            ++k;
    }
}

bool ProceduralMaterial::IsProceduralPropertyCached(const std::string& name) const
{
    const SubstanceInput* const input = FindInput(name);
    return input != nullptr && (input->flags & kInputCached) != 0;
}

// A cached input is offered to the kit as a hint in the second pass of each generation, even when
// its value has not changed.
void ProceduralMaterial::CacheProceduralProperty(const std::string& name, bool cached)
{
    if (SubstanceInput* input = FindInput(name))
        input->flags = cached ? (input->flags | kInputCached) : (input->flags & ~kInputCached);
}

void ProceduralMaterial::ClearCache()
{
    for (SubstanceInput& input : m_Inputs)
        input.flags &= ~kInputCached;
    GetSubstanceSystem().QueueGenerationRestoringBudget(this);
}

// Reports the effective level, which can differ from the size that was asked for.
ProceduralCacheSize ProceduralMaterial::GetCacheSize() const
{
    if (m_LinkedData == nullptr)
        return kProceduralCacheNone;
    return static_cast<ProceduralCacheSize>(m_LinkedData->effectiveCacheLevel);
}

void ProceduralMaterial::SetCacheSize(ProceduralCacheSize size)
{
    if (m_LinkedData == nullptr)
        return;
    m_LinkedData->cacheLevel = size;
    // Indexed by the size: 0 gives 1, 1 gives 2, and both 2 and 3 give 3. A size outside the named
    // range gives 0 and never reaches the table. The linked data may be shared, so the new level
    // then holds for the other materials using it too.
    static const int kEffective[4] = {1, 2, 3, 3};
    const bool level = size >= kProceduralCacheTiny && size <= kProceduralCacheNoLimit;
    m_LinkedData->effectiveCacheLevel = level ? kEffective[size] : 0;
}

void ProceduralMaterial::RebuildTextures()
{
    // The clone test comes first because an unrebuilt clone still points at the original's
    // textures, and generating into those would change the original.
    if (GetFlags() & kProceduralCloneNotRebuilt)
        RebuildClonedTextures();
    else if (GetLoadingBehavior() == kProceduralBaked)
        return;
    else
        GetSubstanceSystem().QueueGeneration(this);
}

void ProceduralMaterial::RebuildTexturesImmediately()
{
    RebuildTextures();
    if (!GetSubstanceSystem().WaitForMaterial(this))
        ErrorString(FormatString("RebuildTexturesImmediately: the textures of %s were not generated within %g seconds",
                                 GetName(), SubstanceSystem::kMaxMaterialWaitSeconds)
                        .c_str());
}

bool ProceduralMaterial::IsProcessing()
{
    return GetSubstanceSystem().IsProcessing(this);
}

// An animated material counts as generated at load whatever its loading behaviour, so it still
// answers true after SetLoadTimeGenerated(false).
bool ProceduralMaterial::IsLoadTimeGenerated() const
{
    return (GetFlags() & kProceduralAnimated) || GetLoadingBehavior() != kProceduralDoNothing;
}

void ProceduralMaterial::SetLoadTimeGenerated(bool generated)
{
    SetLoadingBehavior(generated ? kProceduralGenerate : kProceduralDoNothing);
}

// Finds a texture by name among those already resolved; a reference without a resolved pointer is
// passed over.
ProceduralTexture* ProceduralMaterial::GetGeneratedTexture(const std::string& name) const
{
    for (const PPtr<ProceduralTexture>& pointer : m_Textures)
    {
        ProceduralTexture* const texture = FindTexture(pointer.GetInstanceID());
        if (texture != nullptr && name == texture->GetName())
            return texture;
    }
    return nullptr;
}

// Gives a clone textures of its own, then links it. The flag is cleared first, so that a later
// RebuildTextures takes the ordinary path.
void ProceduralMaterial::RebuildClonedTextures()
{
    SetFlags(GetFlags() & ~kProceduralCloneNotRebuilt);
    if (GetLoadingBehavior() == kProceduralBaked)
        return;
    for (PPtr<ProceduralTexture>& pointer : m_Textures)
    {
        ProceduralTexture* const source = pointer;
        // A missing source leaves a null reference, and ResolveReferences then marks the material
        // as broken.
        ProceduralTexture* const copy = source != nullptr ? ProceduralTexture::CloneForMaterial(*source, this) : nullptr;
        pointer = PPtr<ProceduralTexture>(copy);
    }
    for (SubstanceInput& input : m_Inputs)
        input.flags |= kInputSendNext;
    // m_TexturePointers still holds the original's textures at this point and must be refreshed
    // before linking is queued.
    ResolveReferences(false);
    if (GetLoadingBehavior() == kProceduralDoNothing)
        AddFlags(kProceduralGenerateAfterLink);
    GetSubstanceSystem().QueueLinking(this);
}

// Makes a material with the same inputs and settings that shares the textures for now. Linked data
// is not carried over, so the clone counts as unlinked until linking attaches some.
ProceduralMaterial* ProceduralMaterial::Clone()
{
    ProceduralMaterial* const clone =
        static_cast<ProceduralMaterial*>(Object::Produce(kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    clone->Reset();
    clone->m_SubstancePackage = m_SubstancePackage;
    clone->m_PrototypeName = m_PrototypeName;
    clone->m_Width = m_Width;
    clone->m_Height = m_Height;
    clone->m_Textures = m_Textures;
    clone->m_AnimationUpdateRate = m_AnimationUpdateRate;
    clone->m_Inputs = m_Inputs;
    clone->SetLoadingBehavior(GetLoadingBehavior());
    clone->m_Flags = (GetFlags() & ~kProceduralFixedSizeAndSeed) | kProceduralCloneNotRebuilt | kProceduralSharedLinkedData;
    // The qualified call wakes only the base class. The override in this class would also queue a
    // generation, which must wait until the clone has its own textures.
    clone->Tamso::Material::AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    clone->ResolveReferences(false);
    return clone;
}

void ProceduralMaterial::UpdateAnimation(float time)
{
    if (m_AnimationUpdateRate < 1)
        return;
    // The rate is in milliseconds: at 42, with a last update at 1.0 seconds, 1.03 is skipped and
    // 1.05 updates. A time earlier than the last one also updates, so the animation goes on after
    // the clock is set back.
    if (m_LastAnimationTime <= time && time <= m_LastAnimationTime + m_AnimationUpdateRate / 1000.0f)
        return;
    m_LastAnimationTime = time;
    const float v[4] = {time, 0.0f, 0.0f, 0.0f};
    QueueVector("$time", v);
    RebuildTextures();
}

// Drops this material's share of the linked data. The last holder releases the kit handle, then
// the blob if it is owned, then the record itself; other holders only lower the count.
void ProceduralMaterial::ReleaseLinkedData()
{
    if (m_LinkedData == nullptr)
        return;
    if (m_LinkedData->referenceCount <= 1)
    {
        if (m_LinkedData->handle != nullptr)
            ProceduralKit::ReleaseHandle(m_LinkedData->handle);
        if (m_LinkedData->ownsBlob)
            TAMSO_FREE(kMemSubstance, m_LinkedData->blob);
        TAMSO_DELETE(m_LinkedData, kMemSubstance);
    }
    else
        --m_LinkedData->referenceCount;
    m_LinkedData = nullptr;
    // The next handle starts without this material's values, so all inputs have to be sent again.
    for (SubstanceInput& input : m_Inputs)
        input.flags |= kInputSendNext;
}

void RegisterProceduralMaterialClass()
{
    RegisterClassImplementation<ProceduralMaterial>();
}

void RebuildAllProceduralMaterials(bool unload, bool reload)
{
    dynamic_array<Object*> objects(kMemTempAlloc);
    Object::FindAllDerivedObjectPointers(ProceduralMaterial::kClassID, &objects, 1);
    if (objects.empty() || GetSubstanceSystemPtr() == nullptr)
        return;
    SubstanceSystem& system = GetSubstanceSystem();
    // Generation must be at rest before the textures' sizes and device resources are touched
    // below.
    system.WaitUntilIdle(nullptr);
    for (Object* object : objects)
    {
        ProceduralMaterial* const material = static_cast<ProceduralMaterial*>(object);
        for (ProceduralTexture* texture : material->GetTextures())
            if (texture != nullptr)
                texture->ResetUploadedSize();
        // Baked textures cannot be regenerated, and a pure unload needs no new pixels, so both
        // work on the device textures directly. With unload and reload both set, a baked material
        // is unloaded and recreated while the others are rebuilt; with neither set, baked
        // materials only have their uploaded size reset.
        if (material->GetLoadingBehavior() == kProceduralBaked || (unload && !reload))
        {
            for (ProceduralTexture* texture : material->GetTextures())
            {
                if (texture == nullptr)
                    continue;
                if (unload)
                    texture->UnloadFromGfxDevice();
                if (reload)
                    texture->RecreateDeviceTexture();
            }
        }
        else
            material->RebuildTextures();
    }
    // The scope object lasts until the function returns, so the raised usage covers the whole of
    // the final wait.
    ProcessorUsageScope fullSpeed(kSubstanceUsageAllNormalPriority);
    system.WaitUntilIdle(nullptr);
}
