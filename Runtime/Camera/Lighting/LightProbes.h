#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"
#include "Runtime/Serialize/Transfer/SerializeTraitsBase.h"
#include "Runtime/Utilities/dynamic_array.h"

class BaseRenderer;

enum
{
    kLightProbeCoefficientCount = 27
};

// A probe position or hull ray as stored: three floats.
struct LightProbeVector
{
    float x, y, z;

    Vector3f Get() const { return Vector3f(x, y, z); }
    static const char* GetTypeString() { return "Vector3f"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// One probe's nine coefficients, each as red, green, blue.
struct LightProbeCoefficients
{
    float sh[kLightProbeCoefficientCount];

    static const char* GetTypeString() { return "LightmapData"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// One cell of the tessellation: its corner probes, the cells across the faces opposite each
// corner, and a 3 x 4 matrix (kept row by row, as it is stored). An outer cell has a negative
// fourth corner: -1 when its extension solves a cubic, any other negative value a quadratic.
struct Tetrahedron
{
    int32_t indices[4];
    int32_t neighbors[4];
    float matrix[3][4];

    bool IsOuter() const { return indices[3] < 0; }
    static const char* GetTypeString() { return "Tetrahedron"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

static_assert(sizeof(LightProbeVector) == 12 && sizeof(LightProbeCoefficients) == 108 && sizeof(Tetrahedron) == 80,
              "the elements' bytes are their stored form");

// Their bytes are their stored form: arrays of them move in bulk, and a reader in resource-image
// mode leaves them in the image.
#define TAMSO_LIGHT_PROBE_BULK_TRAITS(TYPE)                                                            \
    template<>                                                                                         \
    struct SerializeTraits<TYPE>                                                                       \
    {                                                                                                  \
        static const char* GetTypeString() { return TYPE::GetTypeString(); }                           \
        static constexpr bool kIsBasicType = true;                                                     \
        static constexpr bool kMightContainPPtr = false;                                               \
        static constexpr size_t kMinimumSize = sizeof(TYPE);                                           \
        template<class TransferFunction>                                                               \
        static void Transfer(TYPE& data, TransferFunction& transfer) { data.Transfer(transfer); }       \
    };
TAMSO_LIGHT_PROBE_BULK_TRAITS(LightProbeVector)
TAMSO_LIGHT_PROBE_BULK_TRAITS(LightProbeCoefficients)
TAMSO_LIGHT_PROBE_BULK_TRAITS(Tetrahedron)
#undef TAMSO_LIGHT_PROBE_BULK_TRAITS

// Baked lighting at points in space: probe positions, nine coefficients per colour channel per
// probe and a tessellation of the probes whose outer faces extend to infinity along hull rays.
// Any position is lit by blending the corners of the cell that holds it.
class LightProbes : public NamedObject
{
    TAMSO_OBJECT_CLASS(LightProbes, NamedObject)
    DECLARE_OBJECT_SERIALIZE()

public:
    LightProbes(MemLabelId label, ObjectCreationMode mode);

    // Refuses a tessellation that names probes or cells it does not have, or whose coefficient or
    // hull-ray arrays do not match the probes: the asset then has no cells, with an error.
    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;

    int GetProbeCount() const { return static_cast<int>(m_Positions.size()); }
    int GetCellCount() const { return static_cast<int>(m_Tetrahedra.size()); }
    const dynamic_array<LightProbeVector>& GetPositions() const { return m_Positions; }
    const dynamic_array<LightProbeCoefficients>& GetCoefficients() const { return m_Coefficients; }
    const dynamic_array<Tetrahedron>& GetTetrahedra() const { return m_Tetrahedra; }
    const dynamic_array<LightProbeVector>& GetHullRays() const { return m_HullRays; }
    // The baked data as the baking gives it; checked as after loading.
    void SetBakedData(const dynamic_array<LightProbeVector>& positions, const dynamic_array<LightProbeCoefficients>& coefficients,
                      const dynamic_array<Tetrahedron>& tetrahedra, const dynamic_array<LightProbeVector>& hullRays);

    // Replaces every coefficient set; a count other than probe count x 27 is refused with an error.
    void SetCoefficients(const float* data, int count);

    // The coefficients blended at the position. cellHint is where the walk starts (a renderer's
    // last cell when outside the cells and a renderer is given) and where it ended.
    void GetInterpolatedLightProbe(const Vector3f& position, BaseRenderer* renderer, float coefficients[kLightProbeCoefficientCount],
                                   int& cellHint, float weights[4], float& t) const;
    // Walks from the cell towards the position; the cell left in place is the last one visited.
    void FindCell(const Vector3f& position, int& cell, float weights[4], float& t, int& steps) const;
    // The weights of the position in one cell; (0, 0, 0, -1) for an outer cell behind its face.
    void GetBarycentric(const Vector3f& position, int cell, float weights[4], float& t) const;

private:
    bool IsTessellationSound() const;

    dynamic_array<LightProbeVector> m_Positions{kMemDynamicArray};
    dynamic_array<LightProbeCoefficients> m_Coefficients{kMemDynamicArray};
    dynamic_array<Tetrahedron> m_Tetrahedra{kMemDynamicArray};
    dynamic_array<LightProbeVector> m_HullRays{kMemDynamicArray};
};

// The light probes of the level's lightmap settings, or null.
LightProbes* GetLightProbes();

void RegisterLightProbesClass();
