/*
 * Edits the path list of a 2D polygon by copying caller points into it. Construction goes through
 * Reset and on to SetPoints, which cuts the list to one path, while SetPath replaces a single path
 * and leaves the others alone.
 */
#include "Runtime/Geometry/Polygon2D.h"

#include "Runtime/Utilities/Log.h"

Polygon2D::Polygon2D()
{
    Reset();
}

void Polygon2D::Reset()
{
    const Vector2f square[] = {Vector2f(-1.0f, -1.0f), Vector2f(-1.0f, 1.0f), Vector2f(1.0f, 1.0f), Vector2f(1.0f, -1.0f)};
    SetPoints(square, 4);
}

int Polygon2D::GetTotalPointCount() const
{
    int total = 0;
    for (const Path& path : m_Paths)
        total += static_cast<int>(path.size());
    return total;
}

void Polygon2D::SetPathCount(int count)
{
    m_Paths.resize(count < 0 ? 0 : static_cast<size_t>(count));
}

bool Polygon2D::SetPath(int index, const Vector2f* points, int count)
{
    if (index == 0 && m_Paths.empty())
        m_Paths.emplace_back();
    if (index < 0 || index >= GetPathCount())
    {
        ErrorString("Failed setting path. Index is out of bounds.");
        return false;
    }
    m_Paths[index].assign(points, points + (count < 0 ? 0 : count));
    return true;
}

void Polygon2D::SetPoints(const Vector2f* points, int count)
{
    // The first path is created with the physics memory label; an existing one is reused by the
    // assign below.
    if (m_Paths.empty())
        m_Paths.emplace_back(kMemPhysics);
    m_Paths.resize(1);
    m_Paths[0].assign(points, points + (count < 0 ? 0 : count));
}
