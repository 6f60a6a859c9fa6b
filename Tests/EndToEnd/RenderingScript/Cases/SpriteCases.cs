using System;
using System.Collections;
using TamsoEngine;

namespace TamsoTests
{
    // Sprites made by scripts and the sprite renderer's sprite and colour.
    public static class SpriteCases
    {
        public static IEnumerator Create(CaseTable t)
        {
            Texture2D texture = (Texture2D)RenderingProbe.NewTexture(64, 64);
            t.True("a null texture makes none", Sprite.Create(null, new Rect(0f, 0f, 8f, 8f), new Vector2(0.5f, 0.5f)) == null);
            Sprite centred = Sprite.Create(texture, new Rect(0f, 0f, 64f, 32f), new Vector2(0.5f, 0.5f));
            t.Near("pivot at the centre", centred.bounds.center, Vector3.Zero, 1e-6f);
            Vector3 extents = centred.bounds.extents;
            t.Near("100 pixels to the unit", new Vector3(extents.x, extents.y, 0f), new Vector3(0.32f, 0.16f, 0f), 1e-6f);
            Sprite corner = Sprite.Create(texture, new Rect(0f, 0f, 64f, 32f), Vector2.Zero);
            t.Near("pivot at the corner moves the centre", corner.bounds.center, new Vector3(0.32f, 0.16f, 0f), 1e-6f);
            Sprite scaled = Sprite.Create(texture, new Rect(0f, 0f, 64f, 32f), Vector2.Zero, 32f, 0, SpriteMeshType.FullRect);
            t.Near("at 32 pixels to the unit", scaled.bounds.center, new Vector3(1f, 0.5f, 0f), 1e-6f);

            Rect outside = new Rect(40f, -8f, 48f, 80f);
            Sprite sprite = Sprite.Create(texture, outside, new Vector2(0.5f, 0.5f), 100f, 0, SpriteMeshType.FullRect);
            t.Exact("the rect as given", sprite.rect, outside);
            t.Exact("the texture rect of a run-time sprite is its rect", sprite.textureRect, outside);
            t.Exact("without offset", sprite.textureRectOffset, Vector2.Zero);
            t.True("its texture", sprite.texture == texture);
            t.True("not packed", !sprite.packed);
            t.Raises<TamsoException>("no packing mode", "Sprite is not packed.", () => { SpritePackingMode mode = sprite.packingMode; });
            t.Raises<TamsoException>("no packing rotation", "Sprite is not packed.",
                                     () => { SpritePackingRotation rotation = sprite.packingRotation; });
            t.True("a tight request on a texture without readable pixels makes a rectangle",
                   Sprite.Create(texture, new Rect(0f, 0f, 64f, 64f), Vector2.Zero).textureRect == new Rect(0f, 0f, 64f, 64f));

            RenderingProbe.PackSprite(sprite, false, 3);
            t.Raises<TamsoException>("tightly packed: no texture rect", "Sprite is not rectangle-packed. TextureRect is invalid.",
                                     () => { Rect rect = sprite.textureRect; });
            t.Raises<TamsoException>("nor its offset", "Sprite is not rectangle-packed. TextureRectOffset is invalid.",
                                     () => { Vector2 offset = sprite.textureRectOffset; });
            t.Equal("but a packing mode", sprite.packingMode, SpritePackingMode.Tight);
            t.Equal("and a rotation", (int)sprite.packingRotation, 3);
            RenderingProbe.PackSprite(sprite, true, 0);
            t.Equal("rectangle packing", sprite.packingMode, SpritePackingMode.Rectangle);
            t.Exact("has its texture rect", sprite.textureRect, outside);

            TamsoEngine.Object.DestroyImmediate(texture);
            t.True("a destroyed texture makes none", Sprite.Create(texture, outside, Vector2.Zero) == null);
            TamsoEngine.Object.DestroyImmediate(sprite);
            t.Raises<NullReferenceException>("a destroyed sprite", () => { Rect rect = sprite.rect; });
            yield return null;
        }

        public static IEnumerator Renderers(CaseTable t)
        {
            SpriteRenderer renderer = new GameObject("Sprite").AddComponent<SpriteRenderer>();
            t.True("no sprite at first", renderer.sprite == null);
            Sprite sprite = Sprite.Create((Texture2D)RenderingProbe.NewTexture(8, 8), new Rect(0f, 0f, 8f, 8f), Vector2.Zero);
            renderer.sprite = sprite;
            t.True("the sprite", renderer.sprite == sprite);
            renderer.sprite = sprite;
            t.True("the same sprite again", renderer.sprite == sprite);
            renderer.sprite = null;
            t.True("null empties it", renderer.sprite == null);
            renderer.color = new Color(2f, -0.5f, 0.25f, 3f);
            t.Exact("the colour unclamped", renderer.color, new Color(2f, -0.5f, 0.25f, 3f));
            TamsoEngine.Object.DestroyImmediate(renderer.gameObject);
            t.Raises<NullReferenceException>("a destroyed renderer", () => { Color color = renderer.color; });
            yield return null;
        }
    }
}
