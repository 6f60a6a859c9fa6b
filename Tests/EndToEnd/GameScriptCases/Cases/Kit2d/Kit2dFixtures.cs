using System.Collections;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    // Atlases, entries and sprites built in code for the kit's tables.
    public static class Kit2dFixtures
    {
        // A quad entry of width × height units centred on the origin, over the uv rectangle, with a
        // box collider of its size.
        public static Kit2dSpriteEntry Quad(string name, float width, float height, Rect uv)
        {
            Kit2dSpriteEntry entry = new Kit2dSpriteEntry();
            entry.spriteName = name;
            float x = width / 2, y = height / 2;
            entry.vertexPositions = new[] { new Vector3(-x, -y, 0), new Vector3(x, -y, 0), new Vector3(-x, y, 0), new Vector3(x, y, 0) };
            entry.texCoords = new[] { new Vector2(uv.x, uv.y), new Vector2(uv.x + uv.width, uv.y), new Vector2(uv.x, uv.y + uv.height),
                                      new Vector2(uv.x + uv.width, uv.y + uv.height) };
            entry.triangleIndices = new[] { 0, 3, 1, 2, 3, 0 };
            entry.trimBounds = new[] { Vector3.Zero, new Vector3(width, height, 0) };
            entry.fullBounds = new[] { Vector3.Zero, new Vector3(width, height, 0) };
            entry.collisionKind = (int)Kit2dCollisionKind.Box;
            entry.collisionPoints = new[] { Vector3.Zero, new Vector3(x, y, 0.5f) };
            entry.texelWorldSize = new Vector2(1, 1);
            return entry;
        }

        public static Kit2dSpriteEntry Quad(string name, float width, float height)
        {
            return Quad(name, width, height, new Rect(0, 0, 1, 1));
        }

        // Whether the values the entry keeps for the tools are at their defaults.
        public static bool HasToolDefaults(Kit2dSpriteEntry entry)
        {
            return entry.sourceData == null && !entry.sourceRegionSet && entry.sourceRegionX == 0 && entry.sourceRegionY == 0
                   && entry.sourceRegionWidth == 0 && entry.sourceRegionHeight == 0 && !entry.collisionToolFlag;
        }

        // A material of the built-in primitives' renderer, or a copy of it.
        public static Material NewMaterial(string name)
        {
            GameObject source = GameObject.CreatePrimitive(PrimitiveType.Cube);
            Material material = (Material)Object.CloneObject(source.renderer.sharedMaterial);
            material.name = name;
            Object.DestroyImmediate(source);
            return material;
        }

        // An atlas of count quads "s0", "s1", ... of growing width, all of one material.
        public static Kit2dSpriteAtlas Atlas(int count)
        {
            Kit2dSpriteEntry[] entries = new Kit2dSpriteEntry[count];
            for (int i = 0; i < count; i++)
                entries[i] = Quad("s" + i, 1 + i, 2);
            return Atlas(entries, NewMaterial("Atlas Material"));
        }

        public static Kit2dSpriteAtlas Atlas(Kit2dSpriteEntry[] entries, params Material[] materials)
        {
            GameObject holder = new GameObject("Atlas");
            Kit2dSpriteAtlas atlas = holder.AddComponent<Kit2dSpriteAtlas>();
            atlas.entries = entries;
            atlas.materialList = materials;
            atlas.primaryMaterial = materials.Length > 0 ? materials[0] : null;
            foreach (Kit2dSpriteEntry entry in entries)
                entry.baseMaterial = atlas.primaryMaterial;
            atlas.formatVersion = 3;
            return atlas;
        }

        // An object with a mesh filter and a mesh renderer, ready for a sprite.
        public static GameObject SpriteObject(string name)
        {
            GameObject go = new GameObject(name);
            go.AddComponent<MeshFilter>();
            go.AddComponent<MeshRenderer>();
            return go;
        }

        // A plain sprite woken on the atlas at that index: the object is inactive while the fields
        // are set, so that the sprite wakes with them.
        public static Kit2dBasicSprite Sprite(Kit2dSpriteAtlas atlas, int index)
        {
            GameObject go = SpriteObject("Sprite");
            go.SetActive(false);
            Kit2dBasicSprite sprite = go.AddComponent<Kit2dBasicSprite>();
            sprite.atlas = atlas;
            sprite.spriteIndex = index;
            go.SetActive(true);
            return sprite;
        }

        // An orthographic camera of the size drawing to the screen.
        public static Camera OrthographicCamera(string name, float size)
        {
            GameObject go = new GameObject(name);
            go.SetActive(false);
            Camera camera = go.AddComponent<Camera>();
            camera.orthographic = true;
            camera.orthographicSize = size;
            go.SetActive(true);
            return camera;
        }

        // The window cameras draw to at width × height pixels, from the next frame on.
        public static IEnumerator Screen(int width, int height)
        {
            GameProbe.SetWindowSize(width, height);
            yield return null;
        }

        // The window the other tables run with.
        public static IEnumerator PhoneScreen()
        {
            return Screen(128, 128);
        }
    }
}
