/*
 * Stores baked light probes with their tetrahedral tessellation and blends the probe coefficients
 * around a position. A lookup starts at a hinted cell, walks from neighbour to neighbour until the
 * position's weights are all non-negative, and sums the corner probes by those weights. Outer
 * cells extend the hull along per-probe rays, so positions outside it get a result too. The
 * lookups index the arrays unchecked and rely on the soundness check made after loading or after
 * new baked data is set.
 */
#include "Runtime/Camera/Lighting/LightProbes.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Camera/Renderers/BaseRenderer.h"
#include "Runtime/Serialize/Transfer/SettingsMetaFlags.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Textures/LightmapSettings.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
constexpr TransferMetaFlags kMetaFlagHiddenArray = 1;

// Paired with the coefficients by index, so a larger coefficient count needs more names here, or
// the last ones would be null.
const char* const kCoefficientNames[kLightProbeCoefficientCount] = {
    "sh[0]",  "sh[1]",  "sh[2]",  "sh[3]",  "sh[4]",  "sh[5]",  "sh[6]",  "sh[7]",  "sh[8]",
    "sh[9]",  "sh[10]", "sh[11]", "sh[12]", "sh[13]", "sh[14]", "sh[15]", "sh[16]", "sh[17]",
    "sh[18]", "sh[19]", "sh[20]", "sh[21]", "sh[22]", "sh[23]", "sh[24]", "sh[25]", "sh[26]"};

float RowDot(const float row[4], const Vector3f& p)
{
    return row[0] * p.x + row[1] * p.y + row[2] * p.z + row[3];
}

// The real root of t^3 + c0 t^2 + c1 t + c2 = 0 that the extension uses.
float SolveCubic(double c0, double c1, double c2)
{
    const double v = c0 / 3.0;
    const double q = c1 / 3.0 - v * v;
    const double r = v * v * v - v * c1 / 2.0 + c2 / 2.0;
    const double d = q * q * q + r * r;
    // With t = x - c0/3 the equation becomes x^3 + 3qx + 2r = 0, and d tells how many real roots
    // it has. Here there is one: for t^3 - 8 = 0, r is -4, d is 16, s is 8 and the root 2.
    if (d >= 0.0)
    {
        const double s = std::sqrt(d) - r;
        // The sign is handled by hand because pow gives NaN for a negative base with a fractional
        // exponent.
        const double root = s > 0.0 ? std::pow(s, 1.0 / 3.0) : -std::pow(-s, 1.0 / 3.0);
        return static_cast<float>(-v - q / root + root);
    }
    const double m = std::sqrt(-q * q * q);
    const double a = std::acos(-r / m);
    const double f = std::pow(m, 1.0 / 3.0);
    // Three real roots, of which this is the largest: t^3 - t = 0 has -1, 0 and 1, and the formula
    // gives 1.
    return static_cast<float>((f - q / f) * std::cos(a / 3.0) - v);
}

// The root of c0 t^2 + c1 t + c2 = 0 that the extension uses; the face itself (0) when there is none.
float SolveQuadratic(float c0, float c1, float c2)
{
    // Without a usable square term the equation is solved as a linear one, which avoids dividing
    // by almost zero.
    if (std::fabs(c0) < 1e-5f)
        return std::fabs(c1) > 1e-5f ? -c2 / c1 : 0.0f;
    const float discriminant = c1 * c1 - 4.0f * c0 * c2;
    if (discriminant < 0.0f)
        return 0.0f;
    // For t^2 - 3t + 2 = 0 this gives (1 + 3) * 0.5 = 2, the larger of the two roots.
    return (std::sqrt(discriminant) - c1) * (0.5f / c0);
}

// Barycentric weights of p in the triangle, in the plane that drops the normal's largest axis.
void TriangleWeights(const Vector3f& p, const Vector3f q[3], float weights[4])
{
    // Dropping the normal's largest axis keeps the flattened triangle from collapsing to a line,
    // as it would when seen edge-on.
    const Vector3f normal = Cross(q[1] - q[0], q[2] - q[0]);
    const float ax = std::fabs(normal.x), ay = std::fabs(normal.y), az = std::fabs(normal.z);
    int u, v;
    if (ax >= ay && ax >= az)
        u = 1, v = 2;
    else if (ay >= az)
        u = 0, v = 2;
    else
        u = 0, v = 1;
    const auto area = [u, v](const Vector3f& a, const Vector3f& b, const Vector3f& c) {
        return (b[u] - a[u]) * (c[v] - a[v]) - (c[u] - a[u]) * (b[v] - a[v]);
    };
    // The areas are doubled and signed, but both effects cancel in the ratios. For corners (0,0),
    // (4,0), (0,4) and p = (1,1), the total is 16 and the weights are 0.5, 0.25 and 0.25. Outside
    // the triangle a weight turns negative, which steers FindCell.
    const float total = area(q[0], q[1], q[2]);
    weights[0] = area(p, q[1], q[2]) / total;
    weights[1] = area(q[0], p, q[2]) / total;
    weights[2] = 1.0f - weights[0] - weights[1];
    weights[3] = 0.0f;
}
}

template<class TransferFunction>
void LightProbeVector::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    transfer.Transfer(z, "z");
}

template<class TransferFunction>
void LightProbeCoefficients::Transfer(TransferFunction& transfer)
{
    for (int i = 0; i < kLightProbeCoefficientCount; ++i)
        transfer.Transfer(sh[i], kCoefficientNames[i]);
}

template<class TransferFunction>
void Tetrahedron::Transfer(TransferFunction& transfer)
{
    static const char* const kIndexNames[4] = {"indices[0]", "indices[1]", "indices[2]", "indices[3]"};
    static const char* const kNeighborNames[4] = {"neighbors[0]", "neighbors[1]", "neighbors[2]", "neighbors[3]"};
    for (int i = 0; i < 4; ++i)
        transfer.Transfer(indices[i], kIndexNames[i]);
    for (int i = 0; i < 4; ++i)
        transfer.Transfer(neighbors[i], kNeighborNames[i]);
    // The matrix as its own node: "Matrix3x4f" with e00 .. e23, row by row.
    struct MatrixNode
    {
        // A reference to the cell's own matrix, so reading fills it directly. Entry 6 is row 1,
        // column 2, named e12.
        float (&rows)[3][4];
        static const char* GetTypeString() { return "Matrix3x4f"; }
        void Transfer(TransferFunction& inner)
        {
            static const char* const kNames[12] = {"e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13", "e20", "e21", "e22", "e23"};
            for (int i = 0; i < 12; ++i)
                inner.Transfer(rows[i / 4][i % 4], kNames[i]);
        }
    };
    MatrixNode node{matrix};
    transfer.Transfer(node, "matrix");
}

LightProbes::LightProbes(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode)
{
}

template<class TransferFunction>
void LightProbes::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Positions, "bakedPositions", kMetaFlagHiddenArray);
    transfer.Transfer(m_Coefficients, "bakedCoefficients");
    transfer.Transfer(m_Tetrahedra, "tetrahedra", kMetaFlagHiddenArray);
    transfer.Transfer(m_HullRays, "hullRays", kMetaFlagHiddenArray);
}

IMPLEMENT_OBJECT_SERIALIZE(LightProbes)

bool LightProbes::IsTessellationSound() const
{
    const int probes = GetProbeCount();
    const int cells = GetCellCount();
    // Without cells no lookup touches the other arrays, so their sizes do not matter.
    if (cells == 0)
        return true;
    if (static_cast<int>(m_Coefficients.size()) != probes || static_cast<int>(m_HullRays.size()) != probes)
        return false;
    for (const Tetrahedron& cell : m_Tetrahedra)
    {
        // An outer cell's fourth index is a marker and not a probe, so it is not range checked.
        // All four neighbours must exist in either kind of cell, since the walk may cross any
        // face.
        const int corners = cell.IsOuter() ? 3 : 4;
        for (int i = 0; i < corners; ++i)
            if (cell.indices[i] < 0 || cell.indices[i] >= probes)
                return false;
        for (const int32_t neighbor : cell.neighbors)
            if (neighbor < 0 || neighbor >= cells)
                return false;
    }
    return true;
}

void LightProbes::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    if (IsTessellationSound())
        return;
    ErrorStringWithID(FormatString("Light probes '%s' name probes or cells they do not have; they are used without their tessellation",
                                   GetName())
                          .c_str(),
                      GetInstanceID());
    // With no cells left, interpolation returns zeros instead of indexing out of range. Positions
    // and coefficients are kept.
    m_Tetrahedra.clear();
}

void LightProbes::SetBakedData(const dynamic_array<LightProbeVector>& positions, const dynamic_array<LightProbeCoefficients>& coefficients,
                               const dynamic_array<Tetrahedron>& tetrahedra, const dynamic_array<LightProbeVector>& hullRays)
{
    m_Positions.assign(positions.begin(), positions.end());
    m_Coefficients.assign(coefficients.begin(), coefficients.end());
    m_Tetrahedra.assign(tetrahedra.begin(), tetrahedra.end());
    m_HullRays.assign(hullRays.begin(), hullRays.end());
    // Puts data set at run time through the same soundness check as loaded data.
    AwakeAfterLoad(kDefaultAwakeFromLoad);
}

// The count is in floats, not probes: 4 probes need 108. Requiring an exact match keeps one set
// per probe, which the tessellation relies on. The cast needs a coefficient set to be nothing but
// its packed floats.
void LightProbes::SetCoefficients(const float* data, int count)
{
    const int probes = GetProbeCount();
    if (data == nullptr || count != probes * kLightProbeCoefficientCount)
    {
        ErrorString(FormatString("Number of coefficient sets (%i) has to be equal to current light probe count (%i).",
                                 count / kLightProbeCoefficientCount, probes)
                        .c_str());
        return;
    }
    const LightProbeCoefficients* const sets = reinterpret_cast<const LightProbeCoefficients*>(data);
    m_Coefficients.assign(sets, sets + probes);
}

// Computes the weights of p in one cell. In an inner cell the matrix turns the offset from corner
// 3 into the first three weights, the fourth makes the sum 1, and t is left as it was.
void LightProbes::GetBarycentric(const Vector3f& p, int cellIndex, float weights[4], float& t) const
{
    const Tetrahedron& cell = m_Tetrahedra[cellIndex];
    if (!cell.IsOuter())
    {
        const Vector3f d = p - m_Positions[cell.indices[3]].Get();
        for (int r = 0; r < 3; ++r)
            weights[r] = cell.matrix[r][0] * d.x + cell.matrix[r][1] * d.y + cell.matrix[r][2] * d.z;
        weights[3] = 1.0f - weights[0] - weights[1] - weights[2];
        return;
    }

    const Vector3f p0 = m_Positions[cell.indices[0]].Get();
    const Vector3f p1 = m_Positions[cell.indices[1]].Get();
    const Vector3f p2 = m_Positions[cell.indices[2]].Get();
    const float side = Dot(p - p0, Cross(p2 - p0, p1 - p0));
    t = side;
    // The point lies on the hull's side of the outer face. A lone -1 in the last weight makes
    // FindCell cross to neighbour 3.
    if (side < 0.0f)
    {
        weights[0] = weights[1] = weights[2] = 0.0f;
        weights[3] = -1.0f;
        return;
    }
    const float c0 = RowDot(cell.matrix[0], p);
    const float c1 = RowDot(cell.matrix[1], p);
    const float c2 = RowDot(cell.matrix[2], p);
    // Finds how far the face must slide along its corners' hull rays for its plane to contain p.
    // The weights are then taken in that moved triangle.
    t = cell.indices[3] == -1 ? SolveCubic(c0, c1, c2) : SolveQuadratic(c0, c1, c2);
    const Vector3f q[3] = {p0 + t * m_HullRays[cell.indices[0]].Get(), p1 + t * m_HullRays[cell.indices[1]].Get(),
                           p2 + t * m_HullRays[cell.indices[2]].Get()};
    TriangleWeights(p, q, weights);
}

// Needs at least one cell; an unusable start index falls back to cell 0. The step limit ends the
// walk even if the cells lead it round in a circle.
void LightProbes::FindCell(const Vector3f& position, int& cell, float weights[4], float& t, int& steps) const
{
    const int cells = GetCellCount();
    if (cell < 0 || cell >= cells)
        cell = 0;
    int previous = -1;
    int beforePrevious = -1;
    for (steps = 0; steps < cells; ++steps)
    {
        GetBarycentric(position, cell, weights, t);
        if (weights[0] >= 0.0f && weights[1] >= 0.0f && weights[2] >= 0.0f && weights[3] >= 0.0f)
            break;
        // Rounding near a shared face can send the walk from A to B and back to A. It stops there,
        // after the weights have been computed, so they belong to the cell that is kept.
        if (cell == beforePrevious)
            break;
        int across;
        // Neighbour i lies across the face opposite corner i, so the walk leaves through the face
        // with the lowest weight: 0.4, -0.3, 0.7, 0.2 leads to neighbour 1. On a tie the later
        // index wins.
        if (weights[0] < weights[1] && weights[0] < weights[2] && weights[0] < weights[3])
            across = 0;
        else if (weights[1] < weights[2] && weights[1] < weights[3])
            across = 1;
        else if (weights[2] < weights[3])
            across = 2;
        else
            across = 3;
        beforePrevious = previous;
        previous = cell;
        cell = m_Tetrahedra[cell].neighbors[across];
    }
}

void LightProbes::GetInterpolatedLightProbe(const Vector3f& position, BaseRenderer* renderer,
                                            float coefficients[kLightProbeCoefficientCount], int& cellHint, float weights[4],
                                            float& t) const
{
    // Cleared first because the blend below only adds to it, and so that a set without cells
    // yields zeros.
    std::fill(coefficients, coefficients + kLightProbeCoefficientCount, 0.0f);
    const int cells = GetCellCount();
    if (cells == 0)
    {
        cellHint = -1;
        std::fill(weights, weights + 4, 0.0f);
        return;
    }
    // A valid hint from the caller takes priority over the cell remembered by the renderer.
    // Starting close to the last result keeps the walk short for objects that move little.
    if ((cellHint < 0 || cellHint >= cells) && renderer != nullptr)
        cellHint = renderer->GetLastLightProbeCell();
    int steps = 0;
    FindCell(position, cellHint, weights, t, steps);
    if (cellHint < 0 || cellHint >= cells)
        return;
    if (renderer != nullptr)
        renderer->SetLastLightProbeCell(cellHint);
    const Tetrahedron& cell = m_Tetrahedra[cellHint];
    const int corners = cell.IsOuter() ? 3 : 4;
    for (int corner = 0; corner < corners; ++corner)
    {
        const float* const source = m_Coefficients[cell.indices[corner]].sh;
        for (int i = 0; i < kLightProbeCoefficientCount; ++i)
            coefficients[i] += weights[corner] * source[i];
    }
}

// Null when there are no lightmap settings, no probes are assigned, or the assigned object is of
// another type.
LightProbes* GetLightProbes()
{
    const LightmapSettings* const settings = GetLightmapSettings();
    return settings != nullptr ? dynamic_cast<LightProbes*>(settings->GetLightProbes()) : nullptr;
}

void RegisterLightProbesClass()
{
    RegisterClassImplementation<LightProbes>();
}
