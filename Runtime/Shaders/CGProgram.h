#pragma once

#include "Runtime/Scene/TextAsset.h"

// A text asset holding program source that shader texts include; it has no behaviour of its own.
class CGProgram : public TextAsset
{
    TAMSO_OBJECT_CLASS(CGProgram, TextAsset)

public:
    CGProgram(MemLabelId label, ObjectCreationMode mode) : TextAsset(label, mode) {}

    // Described as a plain text asset: the root is of type "TextAsset".
    void GenerateTypeTree(::GenerateTypeTree& transfer) override;
};

void RegisterCGProgramClass();
