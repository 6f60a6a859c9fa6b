using System.Runtime.CompilerServices;
using TamsoEngine;

// Turns one atlas entry into mesh data written into arrays the caller owns, from a start the
// caller chooses, so that one sprite or many batched sprites can share one mesh: the plain entry
// geometry, a cropped quad, a nine-slice panel, the entry repeated over an area, and collider
// meshes. The count operations size the arrays; the write operations check nothing.
//
// Quads are written lower-left, lower-right, upper-left, upper-right with the triangles (0, 3, 1)
// and (2, 3, 0). Sizes are in atlas texels; one texel measures the entry's texelWorldSize.
public static class Kit2dSpriteGeometry
{
    // Corner i of the unit box has x = +1 for bit 1, y = +1 for bit 2, z = +1 for bit 0.
    static readonly Vector3[] BoxCorners = {
        new Vector3(-1, -1, -1), new Vector3(-1, -1, 1), new Vector3(1, -1, -1), new Vector3(1, -1, 1),
        new Vector3(-1, 1, -1), new Vector3(-1, 1, 1), new Vector3(1, 1, -1), new Vector3(1, 1, 1)
    };
    // Two triangles a face, outward and counter-clockwise seen from outside.
    static readonly int[] BoxTrianglesA = {
        0, 2, 3, 0, 3, 1,  // y = -1
        4, 5, 7, 4, 7, 6,  // y = +1
        0, 1, 5, 0, 5, 4,  // x = -1
        2, 6, 7, 2, 7, 3,  // x = +1
        0, 4, 6, 0, 6, 2,  // z = -1
        1, 3, 7, 1, 7, 5   // z = +1
    };
    static readonly int[] BoxTrianglesB = ReversedTriangles(BoxTrianglesA);
    static Matrix4x4 boxMatrix = Matrix4x4.Identity;

    static int[] ReversedTriangles(int[] triangles)
    {
        int[] reversed = new int[triangles.Length];
        for (int i = 0; i < triangles.Length; i += 3)
        {
            reversed[i] = triangles[i];
            reversed[i + 1] = triangles[i + 2];
            reversed[i + 2] = triangles[i + 1];
        }
        return reversed;
    }

    // How far along the width (x) and up the height (y) the pivot lies: 0, 0.5 or 1.
    static void PivotFractions(Kit2dAnchorPoint pivot, out float x, out float y)
    {
        int column = 0, row = 0;
        if (pivot >= Kit2dAnchorPoint.BottomLeft && pivot <= Kit2dAnchorPoint.TopRight)
        {
            column = (int)pivot % 3;
            row = (int)pivot / 3;
        }
        x = column * 0.5f;
        y = row * 0.5f;
    }

    static float Lerp(float a, float b, float t)
    {
        return a + (b - a) * Mathf.Saturate(t);
    }

    static Vector3 Scaled(Vector3 v, Vector3 scale)
    {
        return new Vector3(v.x * scale.x, v.y * scale.y, v.z * scale.z);
    }

    // count copies of the tint, premultiplied when asked, at 8 bits a channel (clamped, truncated).
    public static void FillColors(Color32[] colors, int start, int count, Color tint, bool premultiply)
    {
        Color32 packed = PackTint(tint, premultiply);
        for (int i = 0; i < count; i++)
            colors[start + i] = packed;
    }

    // The colour FillColors writes.
    public static Color32 PackTint(Color tint, bool premultiply)
    {
        Color c = tint;
        if (premultiply)
        {
            c.r *= c.a;
            c.g *= c.a;
            c.b *= c.a;
        }
        return ToColor32(c);
    }

    public static Color32 ToColor32(Color c)
    {
        return new Color32((byte)(Mathf.Saturate(c.r) * 255.0f), (byte)(Mathf.Saturate(c.g) * 255.0f),
                           (byte)(Mathf.Saturate(c.b) * 255.0f), (byte)(Mathf.Saturate(c.a) * 255.0f));
    }

    // The y-down pixel offset of the anchor inside a width × height image, in whole pixels.
    public static Vector2 PixelAnchorOffset(Kit2dAnchorPoint anchor, float width, float height)
    {
        float across, up;
        PivotFractions(anchor, out across, out up);
        float x = (int)(width * across);
        float y = (int)(height * (1.0f - up));
        return new Vector2(x, y);
    }

    public static void CountPlain(out int vertices, out int indices, Kit2dSpriteEntry entry)
    {
        vertices = entry.vertexPositions.Length;
        indices = entry.triangleIndices.Length;
    }

    // The entry's positions times the scale, component by component (a negative one mirrors),
    // and its texture coordinates, normals and tangents, from start on.
    public static void WritePlainGeometry(Vector3[] positions, Vector2[] texCoords, Vector3[] normals, Vector4[] tangents, int start,
                                          Kit2dSpriteEntry entry, Vector3 scale)
    {
        Vector3[] source = entry.vertexPositions;
        for (int i = 0; i < source.Length; i++)
            positions[start + i] = Scaled(source[i], scale);
        WritePlainChannels(texCoords, normals, tangents, start, entry);
    }

    // The entry's texture coordinates from start on, and its normals and tangents where both the
    // array given and the entry's are there; its positions are read where they are by the
    // caller, which places them.
    public static void WritePlainChannels(Vector2[] texCoords, Vector3[] normals, Vector4[] tangents, int start, Kit2dSpriteEntry entry)
    {
        Vector2[] uvs = entry.texCoords;
        for (int i = 0; i < uvs.Length; i++)
            texCoords[start + i] = uvs[i];
        if (normals != null && entry.vertexNormals != null)
        {
            for (int i = 0; i < entry.vertexNormals.Length; i++)
                normals[start + i] = entry.vertexNormals[i];
        }
        if (tangents != null && entry.vertexTangents != null)
        {
            for (int i = 0; i < entry.vertexTangents.Length; i++)
                tangents[start + i] = entry.vertexTangents[i];
        }
    }

    public static void WritePlainIndices(int[] indices, int start, int firstVertex, Kit2dSpriteEntry entry)
    {
        int[] triangles = entry.triangleIndices;
        for (int i = 0; i < triangles.Length; i++)
            indices[start + i] = firstVertex + triangles[i];
    }

    [MethodImpl(MethodImplOptions.AggressiveInlining)]
    static bool IsQuad(Kit2dSpriteEntry entry)
    {
        return entry.vertexPositions != null && entry.vertexPositions.Length == 4;
    }

    public static void CountCropped(out int vertices, out int indices, Kit2dSpriteEntry entry)
    {
        bool quad = IsQuad(entry);
        vertices = quad ? 4 : 0;
        indices = quad ? 6 : 0;
    }

    // The visible part of the sprite clipped to a rectangle given in fractions of its untrimmed
    // area, with the box around it.
    public static void WriteCroppedGeometry(Vector3[] positions, Vector2[] texCoords, int start, out Vector3 boxCentre,
                                            out Vector3 boxExtents, Kit2dSpriteEntry entry, Vector3 scale,
                                            Vector2 clipLowerLeft, Vector2 clipUpperRight, float zCentre, float zHalfDepth)
    {
        boxCentre = Vector3.Zero;
        boxExtents = Vector3.Zero;
        if (!IsQuad(entry))
            return;
        Vector3 fullMin = entry.fullBounds[0] - entry.fullBounds[1] * 0.5f;
        Vector3 fullMax = entry.fullBounds[0] + entry.fullBounds[1] * 0.5f;
        float left = Lerp(fullMin.x, fullMax.x, clipLowerLeft.x);
        float right = Lerp(fullMin.x, fullMax.x, clipUpperRight.x);
        float bottom = Lerp(fullMin.y, fullMax.y, clipLowerLeft.y);
        float top = Lerp(fullMin.y, fullMax.y, clipUpperRight.y);
        Vector3 trimMin = entry.trimBounds[0] - entry.trimBounds[1] * 0.5f;
        Vector3 trimSize = entry.trimBounds[1];
        Vector2 a = new Vector2(Mathf.Saturate((left - trimMin.x) / trimSize.x), Mathf.Saturate((bottom - trimMin.y) / trimSize.y));
        Vector2 b = new Vector2(Mathf.Saturate((right - trimMin.x) / trimSize.x), Mathf.Saturate((top - trimMin.y) / trimSize.y));
        Vector3 p;
        Vector3 q;
        CornersBetween(entry, scale, a, b, out p, out q);
        boxCentre = new Vector3(p.x + (q.x - p.x) * 0.5f, p.y + (q.y - p.y) * 0.5f, zCentre);
        boxExtents = new Vector3((q.x - p.x) * 0.5f, (q.y - p.y) * 0.5f, zHalfDepth);
        WritePartialQuad(positions, texCoords, start, Vector3.Zero, entry, p, q, a, b);
    }

    // The scaled corners at fractions a and b of the entry quad.
    static void CornersBetween(Kit2dSpriteEntry entry, Vector3 scale, Vector2 a, Vector2 b, out Vector3 p, out Vector3 q)
    {
        Vector3 p0 = entry.vertexPositions[0];
        Vector3 p3 = entry.vertexPositions[3];
        p = new Vector3(Lerp(p0.x, p3.x, a.x) * scale.x, Lerp(p0.y, p3.y, a.y) * scale.y, p0.z * scale.z);
        q = new Vector3(Lerp(p0.x, p3.x, b.x) * scale.x, Lerp(p0.y, p3.y, b.y) * scale.y, p0.z * scale.z);
    }

    // A quad from p to q moved by origin, its texture coordinates the part a..b of the entry's.
    static void WritePartialQuad(Vector3[] positions, Vector2[] texCoords, int start, Vector3 origin, Kit2dSpriteEntry entry,
                                 Vector3 p, Vector3 q, Vector2 a, Vector2 b)
    {
        positions[start] = origin + new Vector3(p.x, p.y, p.z);
        positions[start + 1] = origin + new Vector3(q.x, p.y, p.z);
        positions[start + 2] = origin + new Vector3(p.x, q.y, p.z);
        positions[start + 3] = origin + new Vector3(q.x, q.y, p.z);
        Vector2 uv0 = entry.texCoords[0];
        Vector2 uv3 = entry.texCoords[3];
        if (entry.turnMode == 1 || entry.turnMode == 2)
        {
            Vector2 u0 = new Vector2(Lerp(uv0.x, uv3.x, a.y), Lerp(uv0.y, uv3.y, a.x));
            Vector2 u1 = new Vector2(Lerp(uv0.x, uv3.x, b.y), Lerp(uv0.y, uv3.y, b.x));
            texCoords[start] = new Vector2(u0.x, u0.y);
            texCoords[start + 1] = new Vector2(u0.x, u1.y);
            texCoords[start + 2] = new Vector2(u1.x, u0.y);
            texCoords[start + 3] = new Vector2(u1.x, u1.y);
        }
        else
        {
            Vector2 u0 = new Vector2(Lerp(uv0.x, uv3.x, a.x), Lerp(uv0.y, uv3.y, a.y));
            Vector2 u1 = new Vector2(Lerp(uv0.x, uv3.x, b.x), Lerp(uv0.y, uv3.y, b.y));
            texCoords[start] = new Vector2(u0.x, u0.y);
            texCoords[start + 1] = new Vector2(u1.x, u0.y);
            texCoords[start + 2] = new Vector2(u0.x, u1.y);
            texCoords[start + 3] = new Vector2(u1.x, u1.y);
        }
    }

    public static void WriteCroppedIndices(int[] indices, int start, int firstVertex, Kit2dSpriteEntry entry)
    {
        if (!IsQuad(entry))
            return;
        int[] quad = { 0, 3, 1, 2, 3, 0 };
        for (int i = 0; i < 6; i++)
            indices[start + i] = firstVertex + quad[i];
    }

    public static void CountNineSlice(out int vertices, out int indices, Kit2dSpriteEntry entry, bool hollow)
    {
        bool quad = IsQuad(entry);
        vertices = quad ? 16 : 0;
        indices = quad ? (hollow ? 48 : 54) : 0;
    }

    // A panel of size texels whose borders keep the entry's edge fractions: a 4 × 4 grid, rows
    // bottom to top, columns left to right, starting at the pivot in whole texels.
    public static void WriteNineSliceGeometry(Vector3[] positions, Vector2[] texCoords, int start, out Vector3 boxCentre,
                                              out Vector3 boxExtents, Kit2dSpriteEntry entry, Vector3 scale, Vector2 size,
                                              Vector2 edgeLowerLeft, Vector2 edgeUpperRight, Kit2dAnchorPoint pivot,
                                              float zCentre, float zHalfDepth)
    {
        boxCentre = Vector3.Zero;
        boxExtents = Vector3.Zero;
        if (!IsQuad(entry))
            return;
        Vector2 texel = entry.texelWorldSize;
        float quadWidth = entry.vertexPositions[1].x - entry.vertexPositions[0].x;
        float quadHeight = entry.vertexPositions[2].y - entry.vertexPositions[0].y;
        float leftEdge = edgeLowerLeft.x * quadWidth;
        float bottomEdge = edgeLowerLeft.y * quadHeight;
        float rightEdge = edgeUpperRight.x * quadWidth;
        float topEdge = edgeUpperRight.y * quadHeight;
        float width = size.x * texel.x;
        float height = size.y * texel.y;
        float across, up;
        PivotFractions(pivot, out across, out up);
        int ox = -(int)(size.x * across);
        int oy = -(int)(size.y * up);
        Vector3 origin = new Vector3(ox * texel.x, oy * texel.y, 0.0f);
        boxCentre = new Vector3(scale.x * (width * 0.5f + origin.x), scale.y * (height * 0.5f + origin.y), zCentre);
        boxExtents = new Vector3(scale.x * width * 0.5f, scale.y * height * 0.5f, zHalfDepth);
        float[] rows = NineSliceRows, columns = NineSliceColumns;
        rows[1] = bottomEdge;
        rows[2] = height - topEdge;
        rows[3] = height;
        columns[1] = leftEdge;
        columns[2] = width - rightEdge;
        columns[3] = width;
        // Written component by component: a struct call per vertex costs more than the vertex.
        // Every sum and product is rounded to float where the vector operators round it.
        float z = origin.z + 0.0f;
        z *= scale.z;
        for (int r = 0; r < 4; r++)
        {
            float y = origin.y + rows[r];
            y *= scale.y;
            for (int c = 0; c < 4; c++)
            {
                float x = origin.x + columns[c];
                int i = start + 4 * r + c;
                positions[i].x = x * scale.x;
                positions[i].y = y;
                positions[i].z = z;
            }
        }
        Vector2 uv0 = entry.texCoords[0];
        float dux = entry.texCoords[1].x - uv0.x, duy = entry.texCoords[1].y - uv0.y;
        float dvx = entry.texCoords[2].x - uv0.x, dvy = entry.texCoords[2].y - uv0.y;
        float left = edgeLowerLeft.x, right = 1.0f - edgeUpperRight.x;
        float leftX = dux * left, leftY = duy * left, rightX = dux * right, rightY = duy * right;
        for (int r = 0; r < 4; r++)
        {
            float along = r == 0 ? 0.0f : r == 1 ? edgeLowerLeft.y : r == 2 ? 1.0f - edgeUpperRight.y : 1.0f;
            float sx = uv0.x, sy = uv0.y;
            if (r == 3)
            {
                sx += dvx;
                sy += dvy;
            }
            else if (r != 0)
            {
                float ax = dvx * along, ay = dvy * along;
                sx += ax;
                sy += ay;
            }
            int i = start + 4 * r;
            texCoords[i].x = sx;
            texCoords[i].y = sy;
            texCoords[i + 1].x = sx + leftX;
            texCoords[i + 1].y = sy + leftY;
            texCoords[i + 2].x = sx + rightX;
            texCoords[i + 2].y = sy + rightY;
            texCoords[i + 3].x = sx + dux;
            texCoords[i + 3].y = sy + duy;
        }
    }

    // The lower-left grid vertex of each of the nine cells, the centre cell last so that a hollow
    // panel stops before it.
    static readonly int[] NineSliceCorners = { 0, 1, 2, 4, 6, 8, 9, 10, 5 };
    // The grid lines of the panel being written; the kit runs on the main thread only.
    static readonly float[] NineSliceRows = new float[4];
    static readonly float[] NineSliceColumns = new float[4];

    // Each cell as a pair of triangles over the grid, from its lower-left and upper-left
    // vertices.
    public static void WriteNineSliceIndices(int[] indices, int start, int firstVertex, Kit2dSpriteEntry entry, bool hollow)
    {
        if (!IsQuad(entry))
            return;
        int[] corners = NineSliceCorners;
        int cells = hollow ? 8 : 9;
        int j = start;
        for (int i = 0; i < cells; i++)
        {
            int lowerLeft = firstVertex + corners[i];
            int upperLeft = lowerLeft + 4;
            indices[j] = lowerLeft;
            indices[j + 1] = upperLeft + 1;
            indices[j + 2] = lowerLeft + 1;
            indices[j + 3] = upperLeft;
            indices[j + 4] = upperLeft + 1;
            indices[j + 5] = lowerLeft;
            j += 6;
        }
    }

    static void RepeatCounts(Kit2dSpriteEntry entry, Vector2 size, out int columns, out int rows)
    {
        columns = (int)Mathf.Ceil(size.x * entry.texelWorldSize.x / entry.fullBounds[1].x);
        rows = (int)Mathf.Ceil(size.y * entry.texelWorldSize.y / entry.fullBounds[1].y);
    }

    public static void CountRepeated(out int vertices, out int indices, Kit2dSpriteEntry entry, Vector2 size)
    {
        int columns, rows;
        RepeatCounts(entry, size, out columns, out rows);
        vertices = columns * rows * 4;
        indices = columns * rows * 6;
    }

    // The entry tiled over size texels from the pivot, rows bottom to top, tiles left to right,
    // spaced by the untrimmed size; the last row and column keep the lower-left part of a tile.
    public static void WriteRepeatedGeometry(Vector3[] positions, Vector2[] texCoords, int start, out Vector3 boxCentre,
                                             out Vector3 boxExtents, Kit2dSpriteEntry entry, Vector3 scale, Vector2 size,
                                             Kit2dAnchorPoint pivot, float zCentre, float zHalfDepth)
    {
        boxCentre = Vector3.Zero;
        boxExtents = Vector3.Zero;
        int columns, rows;
        RepeatCounts(entry, size, out columns, out rows);
        float width = size.x * entry.texelWorldSize.x * scale.x;
        float height = size.y * entry.texelWorldSize.y * scale.y;
        float across, up;
        PivotFractions(pivot, out across, out up);
        Vector3 anchor = new Vector3(-width * across, -height * up, 0.0f);
        Vector3 origin = anchor - Scaled(entry.vertexPositions[0], scale);
        boxCentre = new Vector3(width * 0.5f + anchor.x, height * 0.5f + anchor.y, zCentre);
        boxExtents = new Vector3(width * 0.5f, height * 0.5f, zHalfDepth);
        Vector3 step = Scaled(entry.fullBounds[1], scale);
        int v = 0;
        Vector3 cursor = Vector3.Zero;
        for (int row = 0; row < rows; row++)
        {
            cursor.x = 0.0f;
            for (int column = 0; column < columns; column++)
            {
                float fx = 1.0f, fy = 1.0f;
                if (Mathf.Abs(cursor.x + step.x) > Mathf.Abs(width))
                    fx = (width % step.x) / step.x;
                if (Mathf.Abs(cursor.y + step.y) > Mathf.Abs(height))
                    fy = (height % step.y) / step.y;
                Vector3 tileBase = cursor + origin;
                if (fx == 1.0f && fy == 1.0f)
                {
                    for (int k = 0; k < 4; k++)
                    {
                        positions[start + v + k] = tileBase + Scaled(entry.vertexPositions[k], scale);
                        texCoords[start + v + k] = entry.texCoords[k];
                    }
                }
                else
                {
                    Vector2 a = Vector2.Zero;
                    Vector2 b = new Vector2(fx, fy);
                    Vector3 p, q;
                    CornersBetween(entry, scale, a, b, out p, out q);
                    WritePartialQuad(positions, texCoords, start + v, tileBase, entry, p, q, a, b);
                }
                v += 4;
                cursor.x += step.x;
            }
            cursor.y += step.y;
        }
    }

    public static void WriteRepeatedIndices(int[] indices, int start, int firstVertex, Kit2dSpriteEntry entry, Vector2 size)
    {
        int columns, rows;
        RepeatCounts(entry, size, out columns, out rows);
        int tiles = columns * rows;
        for (int t = 0; t < tiles; t++)
        {
            for (int j = 0; j < 6; j++)
                indices[start + 6 * t + j] = firstVertex + entry.triangleIndices[j] + 4 * t;
        }
    }

    // A box of the centre and half size in the space of the transform; mirrored transforms take
    // the other winding.
    public static void WriteBoxColliderMesh(Vector3[] positions, int[] indices, int positionStart, int indexStart, int firstVertex,
                                            Vector3 centre, Vector3 halfSize, Matrix4x4 transform, Vector3 scale)
    {
        Vector3 scaledCentre = Scaled(centre, scale);
        Vector3 scaledHalf = Scaled(halfSize, scale);
        boxMatrix.e03 = scaledCentre.x;
        boxMatrix.e13 = scaledCentre.y;
        boxMatrix.e23 = scaledCentre.z;
        boxMatrix.e00 = scaledHalf.x;
        boxMatrix.e11 = scaledHalf.y;
        boxMatrix.e22 = scaledHalf.z;
        Matrix4x4 m = transform * boxMatrix;
        for (int i = 0; i < 8; i++)
            positions[positionStart + i] = m.TransformPointProjective(BoxCorners[i]);
        float d = transform.e00 * transform.e11 * transform.e22 * scale.x * scale.y * scale.z;
        int[] table = d < 0.0f || float.IsNaN(d) ? BoxTrianglesA : BoxTrianglesB;
        for (int i = 0; i < 36; i++)
            indices[indexStart + i] = firstVertex + table[i];
    }

    // The entry's own collider shape in the space of the transform.
    public static void WriteEntryColliderMesh(Vector3[] positions, int[] indices, int positionStart, int indexStart, int firstVertex,
                                              Kit2dSpriteEntry entry, Matrix4x4 transform, Vector3 scale)
    {
        for (int i = 0; i < entry.collisionPoints.Length; i++)
            positions[positionStart + i] = transform.TransformPoint(Scaled(entry.collisionPoints[i], scale));
        float d = transform.e00 * transform.e11 * transform.e22;
        int[] triangles = d >= 0.0f ? entry.collisionTrisFront : entry.collisionTrisBack;
        for (int i = 0; i < triangles.Length; i++)
            indices[indexStart + i] = firstVertex + triangles[i];
    }
}
