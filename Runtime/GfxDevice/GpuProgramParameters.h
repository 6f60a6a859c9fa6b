#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/ShaderStateValues.h"
#include "Runtime/Utilities/dynamic_array.h"

enum ShaderParamType
{
    kShaderParamFloat = 0,
    kShaderParamInt = 1,
    kShaderParamBool = 2
};

// Shader property indices a program reads, each once, with the value-buffer bytes they add.
class PropertyNameSet
{
public:
    PropertyNameSet() : totalSize(0), m_Names(kMemShader) {}

    // True when the index was not in the set yet.
    bool Insert(int propertyIndex);
    bool Contains(int propertyIndex) const;
    size_t Size() const { return m_Names.size(); }

    int totalSize;

private:
    dynamic_array<int> m_Names;  // ascending
};

// The property sheets as GPU program parameters read them: the sheet in use, then the global
// sheet; built-in indices answer from the device's built-in values.
class GpuProgramPropertySource : public ShaderPropertyReader
{
public:
    // Writes up to maxCount floats of a matrix or array property (the 4x4 identity, cut to
    // maxCount, when missing) and returns how many it wrote.
    virtual int FindFloatArray(int propertyIndex, float* out, int maxCount) const = 0;
    // The buffer handle of the property, 0 when missing.
    virtual int FindBuffer(int propertyIndex) const = 0;
};

// The parameter list of one GPU program for one fog mode: which properties it reads, where
// they go and how PrepareValues packs their values into one flat buffer, which the device
// reads back in the same order.
class GpuProgramParameters
{
public:
    struct ValueParameter
    {
        int nameID;
        int index;      // uniform location
        int arraySize;  // always 1 from the add operations
        int type;       // ShaderParamType
        uint8_t rows;   // 1 for scalars and vectors
        uint8_t cols;
    };
    struct TextureParameter
    {
        int nameID;
        int index;         // texture unit
        int samplerIndex;  // -1: no separate sampler
        int dimension;
    };
    struct BufferParameter
    {
        int nameID;
        int index;
    };
    struct NameMapEntry
    {
        int nameID;
        uint16_t kind;      // 0xFFFF: value parameter
        uint16_t position;  // in the value parameters
    };
    enum Status
    {
        kStatusNew = 0,
        kStatusChanged = 1,
        kStatusReady = 2
    };
    enum
    {
        kVectorValueBytes = 16,
        kMatrixValueBytes = 68,  // count word and 16 floats
        kTextureValueBytes = 80,
        kBufferValueBytes = 4,
        kMaxArrayFloats = 16
    };

    typedef dynamic_array<ValueParameter> ValueParameterArray;
    typedef dynamic_array<TextureParameter> TextureParameterArray;
    typedef dynamic_array<BufferParameter> BufferParameterArray;

    GpuProgramParameters();

    // A name of the built-in per-draw vector or matrix table only fills that built-in slot.
    void AddVectorParam(int index, int type, int dimension, const char* name, PropertyNameSet* usedNames);
    void AddMatrixParam(int index, const char* name, int rows, int cols, PropertyNameSet* usedNames);
    void AddTextureParam(int unit, int samplerIndex, const char* name, int dimension, PropertyNameSet* usedNames);
    void AddBufferParam(int index, const char* name, PropertyNameSet* usedNames);

    // Sorts the value parameters by name and indexes them; returns kStatusReady.
    int MakeReady();
    const ValueParameterArray& GetValueParams();
    const TextureParameterArray& GetTextureParams() const { return m_TextureParams; }
    const BufferParameterArray& GetBufferParams() const { return m_BufferParams; }
    const BuiltinParamIndices& GetBuiltinParams() const { return m_BuiltinParams; }
    int GetValuesSize() const { return m_ValuesSize; }
    int GetStatus() const { return m_Status; }

    const ValueParameter* FindValueParam(int nameID) const;
    const TextureParameter* FindTextureParam(int nameID, int dimension) const;

    // Writes every value into the buffer (room for GetValuesSize() bytes); returns the end.
    uint8_t* PrepareValues(const GpuProgramPropertySource& properties, uint8_t* buffer);

private:
    void AddValueParam(const ValueParameter& parameter, int bytes, PropertyNameSet* usedNames);

    ValueParameterArray m_ValueParams;
    dynamic_array<NameMapEntry> m_NameMap;
    TextureParameterArray m_TextureParams;
    BufferParameterArray m_BufferParams;
    BuiltinParamIndices m_BuiltinParams;
    int m_ValuesSize;
    int m_Status;
};
