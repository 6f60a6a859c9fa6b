#pragma once

#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Math/Vector2.h"

// A 2D outline: a list of closed paths of points.
class Polygon2D
{
public:
    typedef std::vector<Vector2f, stl_allocator<Vector2f, kMemPhysics>> Path;
    typedef std::vector<Path, stl_allocator<Path, kMemPhysics>> Paths;

    int GetPathCount() const { return static_cast<int>(m_Paths.size()); }
    const Path& GetPath(int index) const { return m_Paths[index]; }
    const Paths& GetPaths() const { return m_Paths; }
    int GetTotalPointCount() const;

    // New paths are empty, surplus ones go; a negative count is taken as 0.
    void SetPathCount(int count);
    // Index 0 on a polygon without paths creates the path; any other index outside the paths is
    // logged and changes nothing. False when refused.
    bool SetPath(int index, const Vector2f* points, int count);
    // Exactly one path of these points.
    void SetPoints(const Vector2f* points, int count);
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
