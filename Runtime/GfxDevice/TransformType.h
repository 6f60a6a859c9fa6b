#pragma once

// What a matrix built from a transform's scales must expect: the device normalizes normals for
// the scale bits and flips the culled face for the mirror bit. 0: no scale. Bits 1 and 2 are
// never both set in a combined result.
enum TransformType
{
    kNoScaleTransform = 0,
    TransformTypeUniformScale = 1,      // uniform scale other than 1
    TransformTypeNonUniformScale = 2,   // non-uniform scale
    TransformTypeOddNegativeScale = 4   // an odd number of mirroring scales
};

constexpr TransformType operator|(TransformType a, TransformType b)
{
    return static_cast<TransformType>(static_cast<int>(a) | static_cast<int>(b));
}

constexpr TransformType operator&(TransformType a, TransformType b)
{
    return static_cast<TransformType>(static_cast<int>(a) & static_cast<int>(b));
}

constexpr TransformType operator^(TransformType a, TransformType b)
{
    return static_cast<TransformType>(static_cast<int>(a) ^ static_cast<int>(b));
}

constexpr TransformType operator~(TransformType a)
{
    return static_cast<TransformType>(~static_cast<int>(a) & 7);
}

constexpr TransformType& operator|=(TransformType& a, TransformType b)
{
    return a = a | b;
}

constexpr TransformType& operator^=(TransformType& a, TransformType b)
{
    return a = a ^ b;
}
