using System;
using TamsoEngine;

namespace TamsoTests
{
    public static class TerrainComponentCases
    {
        static Terrain NewTerrain(string name)
        {
            GameObject holder = new GameObject(name);
            return holder.AddComponent(typeof(Terrain)) as Terrain;
        }

        // A new terrain's settings, the density's clamp, the lightmap index and size.
        public static void Settings(CaseTable t)
        {
            Terrain terrain = NewTerrain("Settings");
            t.Exact("treeDistance", terrain.treeDistance, 5000f);
            t.Exact("treeBillboardDistance", terrain.treeBillboardDistance, 50f);
            t.Exact("treeCrossFadeLength", terrain.treeCrossFadeLength, 5f);
            t.Equal("treeMaximumFullLODCount", terrain.treeMaximumFullLODCount, 50);
            t.Exact("detailObjectDistance", terrain.detailObjectDistance, 80f);
            t.Exact("detailObjectDensity", terrain.detailObjectDensity, 1f);
            t.Exact("heightmapPixelError", terrain.heightmapPixelError, 5f);
            t.Exact("basemapDistance", terrain.basemapDistance, 1000f);
            t.Equal("heightmapMaximumLOD", terrain.heightmapMaximumLOD, 0);
            t.True("castShadows", terrain.castShadows);
            t.Equal("lightmapIndex", terrain.lightmapIndex, -1);
            t.Equal("lightmapSize", terrain.lightmapSize, 1024);
            t.True("drawTreesAndFoliage", terrain.drawTreesAndFoliage);
            t.Equal("editorRenderFlags", terrain.editorRenderFlags, 7);
            terrain.detailObjectDensity = 3f;
            t.Exact("density 3 reads 1", terrain.detailObjectDensity, 1f);
            terrain.detailObjectDensity = -1f;
            t.Exact("density -1 reads 0", terrain.detailObjectDensity, 0f);
            terrain.lightmapIndex = 2;
            terrain.SendMessage("ShiftLightmapIndex", 3);
            t.Equal("shifted by 3", terrain.lightmapIndex, 5);
            terrain.SendMessage("SetLightmapIndex", 7);
            t.Equal("set to 7", terrain.lightmapIndex, 7);
            terrain.lightmapSize = 256;
            t.Equal("a script's lightmap size is kept", terrain.lightmapSize, 256);

            GameObject holder = terrain.gameObject;
            TamsoEngine.Object.DestroyImmediate(terrain);
            t.Exact("a destroyed terrain answers as without state", terrain.treeDistance, 0f);
            TamsoEngine.Object.DestroyImmediate(holder);
        }

        // The last enabled terrain is the active one, and each is listed once.
        public static void Active(CaseTable t)
        {
            TerrainData data = new TerrainData();
            Terrain a = NewTerrain("A");
            Terrain b = NewTerrain("B");
            a.terrainData = data;
            b.terrainData = data;
            a.enabled = false;
            b.enabled = false;
            a.enabled = true;
            b.enabled = true;
            t.True("B is active", Terrain.activeTerrain == b);
            b.enabled = false;
            t.True("none active", Terrain.activeTerrain == null);
            t.Equal("A still listed", Terrain.activeTerrains.Length, 1);
            a.enabled = false;
            a.enabled = true;
            a.enabled = false;
            a.enabled = true;
            t.Equal("A listed once", Terrain.activeTerrains.Length, 1);
            a.SetNeighbors(null, null, b, null);
            t.Exact("sampled at the origin", a.SampleHeight(new Vector3(0f, 50f, 0f)), data.GetHeight(0, 0));
            TamsoEngine.Object.DestroyImmediate(a.gameObject);
            TamsoEngine.Object.DestroyImmediate(b.gameObject);
        }

        // A terrain game object made from code has a collider of its asset; setting another
        // asset, or none, takes it.
        public static void Collider(CaseTable t)
        {
            TerrainData data = new TerrainData();
            GameObject holder = Terrain.NewTerrainGameObject(data);
            TerrainCollider collider = holder.GetComponent(typeof(TerrainCollider)) as TerrainCollider;
            t.True("the collider has the asset", collider.terrainData == data);
            collider.terrainData = data;
            t.True("the same asset again", collider.terrainData == data);
            TerrainData other = new TerrainData();
            collider.terrainData = other;
            t.True("another asset is taken", collider.terrainData == other);
            collider.terrainData = null;
            t.True("none", collider.terrainData == null);
            TamsoEngine.Object.DestroyImmediate(holder);

            // Two terrains of one asset: each change that rebuilds the colliders rebuilds each once.
            TerrainData shared = new TerrainData();
            GameObject first = Terrain.NewTerrainGameObject(shared);
            GameObject second = Terrain.NewTerrainGameObject(shared);
            shared.heightmapResolution = 65;
            shared.physicMaterial = new PhysicMaterial();
            t.Equal("a shared asset takes a new resolution", shared.heightmapResolution, 65);
            t.True("both colliders keep it", ((TerrainCollider)first.GetComponent(typeof(TerrainCollider))).terrainData == shared &&
                                             ((TerrainCollider)second.GetComponent(typeof(TerrainCollider))).terrainData == shared);
            TamsoEngine.Object.DestroyImmediate(first);
            TamsoEngine.Object.DestroyImmediate(second);
        }

        // A ray hit on a terrain gives its place on the terrain, from the near corner (0, 0) to the
        // far one (1, 1), whatever the ray's face and barycentric values.
        public static void RaycastTextureCoordinate(CaseTable t)
        {
            TerrainData data = new TerrainData();
            data.heightmapResolution = 33;
            data.size = new Vector3(200f, 10f, 50f);
            GameObject holder = Terrain.NewTerrainGameObject(data);
            holder.transform.position = new Vector3(10f, -1f, 20f);
            RaycastHit hit;
            bool met = Physics.Raycast(new Vector3(60f, 30f, 30f), new Vector3(0f, -1f, 0f), out hit);
            t.True("the ray meets the terrain", met && hit.collider == holder.GetComponent(typeof(TerrainCollider)));
            t.Near("its place on the terrain", (Vector3)hit.textureCoord, new Vector3(0.25f, 0.2f, 0f), 1e-4f);
            t.Near("the second set is the same place", (Vector3)hit.textureCoord2, new Vector3(0.25f, 0.2f, 0f), 1e-4f);

            data.size = new Vector3(100f, 10f, 100f);
            met = Physics.Raycast(new Vector3(60f, 30f, 30f), new Vector3(0f, -1f, 0f), out hit);
            t.True("the ray meets the resized terrain", met);
            t.Near("the place follows the new size", (Vector3)hit.textureCoord, new Vector3(0.5f, 0.1f, 0f), 1e-4f);
            TamsoEngine.Object.DestroyImmediate(holder);
        }
    }
}
