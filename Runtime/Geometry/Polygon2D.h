#pragma once

#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Utilities/dynamic_array.h"

// A 2D outline: a list of closed paths of points. A new polygon holds the square from (-1, -1) to
// (1, 1).
class Polygon2D
{
public:
    typedef dynamic_array<Vector2f> Path;
    typedef std::vector<Path, stl_allocator<Path, kMemPhysics>> Paths;

    Polygon2D();

    // Exactly one path: (-1, -1), (-1, 1), (1, 1), (1, -1).
    void Reset();

    int GetPathCount() const { return static_cast<int>(m_Paths.size()); }
    const Path& GetPath(int index) const { return m_Paths[index]; }
    Path& GetPath(int index) { return m_Paths[index]; }
    const Paths& GetPaths() const { return m_Paths; }
    int GetTotalPointCount() const;

    // New paths are empty, surplus ones go, the others keep their points; a negative count is
    // taken as 0.
    void SetPathCount(int count);
    // Index 0 on a polygon without paths creates the path; any other index outside the paths is
    // logged and changes nothing. False when refused.
    bool SetPath(int index, const Vector2f* points, int count);
    // Exactly one path of these points; path 0 keeps its storage.
    void SetPoints(const Vector2f* points, int count);
    // No paths at all.
    void Clear() { m_Paths.clear(); }

    static const char* GetTypeString() { return "Polygon2D"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Paths, "m_Paths");
    }

private:
    Paths m_Paths;
};
