/*
 * Moves point arrays between scripts and 2D colliders, and makes polygon primitives and physics
 * materials. The getters return temporary copies of the collider's points, while the setters pass
 * the script array's pointer and length straight to the collider. Where a check here fails, the
 * call either logs an error against the collider or raises an exception.
 */
#include "Bindings/Collider2DCalls.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Physics2D/EdgeCollider2D.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Utilities/Log.h"

namespace
{
dynamic_array<Vector2f> CopyOf(const Vector2f* points, size_t count)
{
    // The array owns its elements, so the result stays as it is when the collider's points change
    // later. A count of 0 gives an empty array.
    dynamic_array<Vector2f> copy(kMemTempAlloc);
    copy.assign(points, points + count);
    return copy;
}
}

dynamic_array<Vector2f> EdgeCollider2DGetPoints(EdgeCollider2D& edge)
{
    return CopyOf(edge.GetPoints().data(), edge.GetPoints().size());
}

void EdgeCollider2DSetPoints(EdgeCollider2D& edge, const ScriptingArrayArg<Vector2f>& points)
{
    if (!edge.SetPoints(points.data(), static_cast<int>(points.size())))
        ErrorStringObject("Invalid points assigned to 2D edge collider.", &edge);
}

dynamic_array<Vector2f> PolygonCollider2DGetPoints(PolygonCollider2D& polygon)
{
    const Polygon2D& poly = polygon.GetPolygon();
    // Only path 0 is returned, so a polygon with several paths gives just its first. The count is
    // tested beforehand because path 0 need not exist.
    if (poly.GetPathCount() == 0)
        return dynamic_array<Vector2f>(kMemTempAlloc);
    return CopyOf(poly.GetPath(0).data(), poly.GetPath(0).size());
}

void PolygonCollider2DSetPoints(PolygonCollider2D& polygon, const ScriptingArrayArg<Vector2f>& points)
{
    polygon.SetPoints(points.data(), static_cast<int>(points.size()));
}

dynamic_array<Vector2f> PolygonCollider2DGetPath(PolygonCollider2D& polygon, int index)
{
    const Polygon2D& poly = polygon.GetPolygon();
    // Valid indices run from 0 to the count minus one: with two paths, 0 and 1 pass while -1 and 2
    // raise. The lookup below relies on the raise leaving the function.
    if (index < 0 || index >= poly.GetPathCount())
        RaiseOutOfRangeException("Path %d does not exist.", index);
    return CopyOf(poly.GetPath(index).data(), poly.GetPath(index).size());
}

void PolygonCollider2DSetPath(PolygonCollider2D& polygon, int index, const ScriptingArrayArg<Vector2f>& points)
{
    polygon.SetPath(index, points.data(), static_cast<int>(points.size()));
}

void PolygonCollider2DCreatePrimitive(PolygonCollider2D& polygon, int sides, const Vector2f& scale, const Vector2f& offset)
{
    // Three is the smallest count that passes. A refused call returns before it touches the
    // polygon, so the present shape stays.
    if (sides <= 2)
    {
        ErrorStringObject("Cannot create a 2D polygon primitive collider with less than two sides.", &polygon);
        return;
    }
    // Both axes have to be above zero: a scale of (1, 0) is refused although x is fine.
    if (scale.x <= 0.0f || scale.y <= 0.0f)
    {
        ErrorStringObject("Cannot create a 2D polygon primitive collider with an axis scale less than or equal to zero.",
                          &polygon);
        return;
    }
    polygon.CreatePrimitiveAndRebuild(sides, scale, offset);
}

void CreatePhysicsMaterial2D(const ScriptingObjectArg<PhysicsMaterial2D>& wrapper, const ScriptingStringArg& name)
{
    PhysicsMaterial2D& material = *static_cast<PhysicsMaterial2D*>(
        Object::Produce(ClassID(PhysicsMaterial2D), 0, kMemBaseObject, kCreateObjectDefault));
    material.Reset();
    material.AwakeAfterLoad(kDefaultAwakeFromLoad);
    material.SetName(name.c_str());
    // Binding comes last, so the script object is attached to a material that is already reset,
    // awakened and named.
    BindScriptingWrapper(wrapper.GetWrapper(), &material);
}
