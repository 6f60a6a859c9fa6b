/*
 * Answers shader property lookups from values a test puts in the public maps, so state code can
 * run without real properties.
 */
#pragma once

#include <array>
#include <cstring>
#include <map>

#include "Runtime/GfxDevice/ShaderStateValues.h"

// Shader properties from three maps; texture records carry the mapped texture ID, the stage's
// dimension and an identity matrix.
class FakeShaderProperties : public ShaderPropertyReader
{
public:
    const float* FindFloat(int index) const override
    {
        // The returned pointer leads into the map and holds until the entry is erased; a missing
        // property gives null.
        const auto found = floats.find(index);
        return found != floats.end() ? &found->second : nullptr;
    }
    const float* FindVector(int index) const override
    {
        const auto found = vectors.find(index);
        return found != vectors.end() ? found->second.data() : nullptr;
    }
    void PrepareTextureRecord(int propertyName, int dimension, TextureRecord& record) const override
    {
        std::memset(&record, 0, sizeof(record));
        const auto found = textures.find(propertyName);
        record.textureID = found != textures.end() ? found->second : 0;
        record.flags = static_cast<uint32_t>(dimension) | 0x100;
        // Steps of 5 hit elements 0, 5, 10 and 15, the diagonal of a 4 x 4 matrix.
        for (int i = 0; i < 4; ++i)
            record.matrix[i * 5] = 1.0f;
    }

    std::map<int, float> floats;
    std::map<int, std::array<float, 4>> vectors;
    std::map<int, int> textures;
};
