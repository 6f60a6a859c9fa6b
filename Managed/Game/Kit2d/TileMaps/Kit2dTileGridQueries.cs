using TamsoEngine;

// World positions to tile coordinates and back, in square and staggered cells, through the map
// object's own transform.
public partial class Kit2dTileGrid
{
    // Fractional tile coordinates (whole numbers for staggered cells) and whether they lie on the
    // map, both far edges included.
    public bool TryGetTileCoordsAt(Vector3 worldPosition, out float x, out float y)
    {
        Vector3 local = transform.worldToLocalMatrix.TransformPointProjective(worldPosition);
        Vector3 size = gridData.tileSize, origin = gridData.tileOrigin;
        float fx = (local.x - origin.x) / size.x;
        float fy = (local.y - origin.y) / size.y;
        if (gridData.layout == Kit2dTileLayout.Square)
        {
            x = fx;
            y = fy;
        }
        else if (gridData.layout == Kit2dTileLayout.Staggered && size.x != 0)
        {
            PickStaggeredCell(fx, fy, Mathf.Atan2(size.y, size.x / 2), out x, out y);
        }
        else
        {
            x = 0;
            y = 0;
            return false;
        }
        return 0 <= x && x <= width && 0 <= y && y <= height;
    }

    // Rows 2k and 2k + 1 share a band; a point outside the even-row diamond of its band cell lies
    // in one of the four odd-row diamonds around it.
    static void PickStaggeredCell(float fx, float fy, float edgeAngle, out float x, out float y)
    {
        float half = fy * 0.5f;
        float iy = (int)half;
        float ry = half - iy;
        float rx = fx % 1;
        x = (int)fx;
        y = 2 * iy;
        if (rx > 0.5f)
        {
            if (ry > 0.5f && Mathf.Atan2(1 - ry, (rx - 0.5f) * 2) < edgeAngle)
                y += 1;
            else if (ry < 0.5f && Mathf.Atan2(ry, (rx - 0.5f) * 2) < edgeAngle)
                y -= 1;
        }
        else if (rx < 0.5f)
        {
            if (ry > 0.5f && Mathf.Atan2(ry - 0.5f, rx * 2) > edgeAngle)
            {
                y += 1;
                x -= 1;
            }
            if (ry < 0.5f && Mathf.Atan2(ry, (0.5f - rx) * 2) < edgeAngle)
            {
                y -= 1;
                x -= 1;
            }
        }
    }

    public bool TryGetTileAt(Vector3 worldPosition, out int x, out int y)
    {
        float fx, fy;
        bool onMap = TryGetTileCoordsAt(worldPosition, out fx, out fy);
        x = (int)fx;
        y = (int)fy;
        return onMap;
    }

    // The cell's reference corner; odd staggered rows lie half a tile right.
    public Vector3 GetTileWorldPosition(int x, int y)
    {
        Vector3 size = gridData.tileSize, origin = gridData.tileOrigin;
        float shift = gridData.layout == Kit2dTileLayout.Staggered && (y & 1) != 0 ? 0.5f : 0;
        Vector3 local = new Vector3((x + shift) * size.x + origin.x, y * size.y + origin.y, 0);
        return transform.localToWorldMatrix.TransformPointProjective(local);
    }

    // -1 off the map, on its far edges (no tile lies there) and for a layer it does not have.
    public int GetTileIdAt(Vector3 worldPosition, int layer)
    {
        if (layers == null || layer < 0 || layer >= layers.Length)
            return -1;
        int x, y;
        if (!TryGetTileAt(worldPosition, out x, out y) || x >= width || y >= height)
            return -1;
        return layers[layer].ReadTile(x, y);
    }

    public Kit2dTileProperties GetTileProperties(int tileId)
    {
        return gridData.GetTileProperties(tileId);
    }

    // White without painted colours, the fill colour off the map, else the blend of the tile's
    // corners at the point.
    public Color GetBlendedColorAt(Vector3 worldPosition)
    {
        Vector3 local = transform.worldToLocalMatrix.TransformPointProjective(worldPosition);
        Vector3 size = gridData.tileSize, origin = gridData.tileOrigin;
        int tx = (int)((local.x - origin.x) / size.x);
        int ty = (int)((local.y - origin.y) / size.y);
        if (colorGrid == null || colorGrid.HasNoBlocks())
            return Color.White;
        if (tx < 0 || tx >= width || ty < 0 || ty >= height)
            return colorGrid.fillColor;
        float u = (local.x - (tx * size.x + origin.x)) / size.x;
        float v = (local.y - (ty * size.y + origin.y)) / size.y;
        return colorGrid.BlendedTileColor(tx, ty, u, v);
    }
}
