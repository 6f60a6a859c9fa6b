#pragma once

#include <cstdint>

// Per-vertex skin influences of four bones: the mesh's skin record (32 bytes).
struct BoneInfluence
{
    float weight[4];
    int32_t boneIndex[4];

    static const char* GetTypeString() { return "BoneInfluence"; }
    // Its stream bytes are its memory: binary transfers copy it whole.
    static constexpr bool kTransferredAsBytes = true;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(weight[0], "weight[0]");
        transfer.Transfer(weight[1], "weight[1]");
        transfer.Transfer(weight[2], "weight[2]");
        transfer.Transfer(weight[3], "weight[3]");
        transfer.Transfer(boneIndex[0], "boneIndex[0]");
        transfer.Transfer(boneIndex[1], "boneIndex[1]");
        transfer.Transfer(boneIndex[2], "boneIndex[2]");
        transfer.Transfer(boneIndex[3], "boneIndex[3]");
    }
};

// Influences of two bones (16 bytes).
struct BoneInfluence2
{
    float weight[2];
    int32_t boneIndex[2];
};

static_assert(sizeof(BoneInfluence) == 32 && sizeof(BoneInfluence2) == 16, "skin records are packed");
