#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/ProceduralKit/KitRecords.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Shaders/AlignedString.h"

class Texture2D;
class ProceduralTexture;
namespace ProceduralKit
{
struct Handle;
}

// The stored and run-time records of procedural materials and their generation.

// Bits of ProceduralMaterial::m_Flags.
enum ProceduralMaterialFlags : uint32_t
{
    kProceduralClearedOnRead = 0x1,
    kProceduralAnimated = 0x4,
    kProceduralCloneNotRebuilt = 0x8,
    kProceduralFixedSizeAndSeed = 0x20,
    kProceduralGenerateAfterLink = 0x40,
    kProceduralSharedLinkedData = 0x80,
    kProceduralBroken = 0x800,
    kProceduralReadable = 0x1000
};

// Bits of SubstanceInput::flags.
enum SubstanceInputFlags : uint32_t
{
    kInputNoHint = 0x1,
    kInputChanged = 0x2,
    kInputCached = 0x4,
    kInputSendNext = 0x8,
    kInputHasRange = 0x10
};

// What loading a material does with its textures; stored as int, so other numbers pass and are kept.
enum ProceduralLoadingBehavior : int
{
    kProceduralDoNothing = 0,
    kProceduralGenerate = 1,
    kProceduralGenerateOnMainThread = 2,
    kProceduralBaked = 3,
    kProceduralCacheOnDisk = 4
};

// Scripting-facing property types the engine itself reads.
enum ProceduralPropertyType
{
    kProceduralPropertyEnum = 7,
    kProceduralPropertyTexture = 8
};

struct SubstanceValue
{
    float scalar[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    PPtr<Texture2D> texture;

    static const char* GetTypeString() { return "SubstanceValue"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(scalar[0], "scalar[0]");
        transfer.Transfer(scalar[1], "scalar[1]");
        transfer.Transfer(scalar[2], "scalar[2]");
        transfer.Transfer(scalar[3], "scalar[3]");
        transfer.Transfer(texture, "texture");
    }
};

struct SubstanceEnumItem
{
    int value = 0;
    EngineString text;

    static const char* GetTypeString() { return "SubstanceEnumItem"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value, "value");
        transfer.Transfer(text, "text");
        transfer.Align();
    }
};

struct SubstanceInput
{
    EngineString name;
    EngineString label;
    EngineString group;
    int type = 0;
    SubstanceValue value;
    int internalType = 0;
    uint32_t internalIndex = 0;
    uint32_t internalIdentifier = 0;
    float minimum = 0.0f;
    float maximum = 0.0f;
    float step = 0.0f;
    uint32_t flags = 0;
    std::set<uint32_t> alteredTexturesUID;
    std::vector<SubstanceEnumItem> enumValues;
    // Not stored: the input's UID in the linked blob.
    uint32_t linkedIdentifier = 0;

    static const char* GetTypeString() { return "SubstanceInput"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "name");
        transfer.Align();
        transfer.Transfer(label, "label");
        transfer.Align();
        transfer.Transfer(group, "group");
        transfer.Align();
        transfer.Transfer(type, "type");
        transfer.Transfer(value, "value");
        transfer.Transfer(internalType, "internalType");
        transfer.Transfer(internalIndex, "internalIndex");
        transfer.Transfer(internalIdentifier, "internalIdentifier");
        transfer.Transfer(minimum, "minimum");
        transfer.Transfer(maximum, "maximum");
        transfer.Transfer(step, "step");
        transfer.Transfer(flags, "flags");
        transfer.Transfer(alteredTexturesUID, "alteredTexturesUID");
        transfer.Transfer(enumValues, "enumValues");
    }
};

// Components of a kit input type: 1-4 for the numeric types, 0 for images and unknown codes.
int SubstanceComponentCount(int internalType);
// Int, int2, int3, int4.
bool SubstanceIsIntType(int internalType);
// The two inputs a material with fixed size and seed keeps from its package: "$outputsize" and
// "$randomseed".
bool SubstanceIsSizeOrSeedInput(std::string_view name);

// A value handed to a material: four floats and a word (a texture's instance ID).
struct SubstanceInputValue
{
    float scalar[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    int word = 0;
};

// The memory a material's generation may keep for its cache: levels 0 to 2 grow from the smallest,
// no limit lifts it, none is the level of a material without a cache record. Other numbers pass
// and are kept; they count as no cache level.
enum ProceduralCacheSize : int
{
    kProceduralCacheTiny = 0,
    kProceduralCacheMedium = 1,
    kProceduralCacheHeavy = 2,
    kProceduralCacheNoLimit = 3,
    kProceduralCacheNone = 4
};

// The kit blob and handle shared by the materials linked in one pass.
struct SubstanceLinkedData
{
    void* blob = nullptr;
    ProceduralKit::Handle* handle = nullptr;
    int effectiveCacheLevel = 0;
    int cacheLevel = kProceduralCacheNone;  // a ProceduralCacheSize, as set
    int referenceCount = 0;
    // False when the blob is the one kept in the archive.
    bool ownsBlob = true;
};

// The kit memory budget of a cache level: 0 128 MiB, 1 256 MiB, 2 512 MiB, 3 none (0), other 1.
uint32_t SubstanceCacheLevelBudget(int level);

// One queued piece of generation work, or a record of input changes not yet asked to compute.
// Results are keyed by the textures' instance IDs, so they apply in the same order every run.
class ProceduralMaterial;
struct SubstanceRequest
{
    ProceduralMaterial* material = nullptr;
    std::map<std::string, SubstanceInputValue> inputValues;
    std::map<int, ProceduralKit::TextureRecord> results;
};
