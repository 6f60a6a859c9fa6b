using System;
using System.Collections;
using System.Runtime.Serialization;
using TamsoEngine;

namespace TamsoTests
{
    // The screen GUI elements: hit tests, screen rectangles and their settings.
    public static class GUIElementCases
    {
        // A picture whose pixel inset is its whole screen rectangle.
        static GUITexture NewPicture(string name, Rect inset)
        {
            GameObject gameObject = new GameObject(name);
            gameObject.transform.localScale = Vector3.Zero;
            GUITexture picture = gameObject.AddComponent<GUITexture>();
            picture.pixelInset = inset;
            return picture;
        }

        public static IEnumerator HitTests(CaseTable t)
        {
            // The table starts between frames: from here on each step runs within one.
            yield return null;
            GUITexture picture = NewPicture("Picture", new Rect(10f, 20f, 30f, 40f));
            t.Exact("the screen rectangle is the inset", picture.GetScreenRect(), new Rect(10f, 20f, 30f, 40f));
            Vector3[] points = { new Vector3(10f, 20f, 0f), new Vector3(39.9f, 59.9f, 0f), new Vector3(40f, 30f, 0f),
                                 new Vector3(20f, 60f, 0f), new Vector3(9.9f, 30f, 0f), new Vector3(20f, 19.9f, 0f) };
            bool[] hits = { true, true, false, false, false, false };
            string[] names = { "the left and bottom edges", "just inside the far corner", "the right edge", "the top edge",
                               "left of it", "below it" };
            for (int i = 0; i < points.Length; i++)
                t.Equal(names[i], picture.HitTest(points[i]), hits[i]);

            GameObject viewer = new GameObject("Viewer");
            Camera camera = viewer.AddComponent<Camera>();
            GUILayer layer = viewer.AddComponent<GUILayer>();
            camera.rect = new Rect(0f, 0f, 0.5f, 0.5f);
            t.True("a point outside the camera's viewport hits nothing", layer.HitTest(new Vector3(600f, 900f, 0f)) == null);
            t.True("the camera's rectangle", picture.HitTest(new Vector3(15f, 25f, 0f), camera));
            GUITexture front = NewPicture("Front", new Rect(10f, 20f, 30f, 40f));
            front.transform.position = new Vector3(0f, 0f, 5f);
            // The layer finds the elements drawn since they were made.
            yield return null;
            t.True("the element nearest the viewer's front", layer.HitTest(new Vector3(15f, 25f, 0f)) == front);
            front.gameObject.layer = 2;
            yield return null;
            t.True("never one on layer 2", layer.HitTest(new Vector3(15f, 25f, 0f)) == picture);
            yield return null;
        }

        public static IEnumerator Pictures(CaseTable t)
        {
            GUITexture picture = NewPicture("Picture", new Rect(0f, 0f, 8f, 8f));
            picture.color = new Color(0.25f, 0.5f, 0.75f, 1f);
            t.Exact("the colour", picture.color, new Color(0.25f, 0.5f, 0.75f, 1f));
            Texture texture = RenderingProbe.NewTexture(4, 2);
            picture.texture = texture;
            t.True("the texture", picture.texture == texture);
            picture.texture = null;
            t.True("none", picture.texture == null);
            picture.border = new RectOffset(1, 2, 3, 4);
            RectOffset border = picture.border;
            t.True("the border", border.left == 1 && border.right == 2 && border.top == 3 && border.bottom == 4);
            border.left = 9;
            t.Equal("a copy of its own", picture.border.left, 1);
            t.Raises<NullReferenceException>("a null border", "", () => picture.border = null);
            RectOffset bare = (RectOffset)FormatterServices.GetUninitializedObject(typeof(RectOffset));
            t.Raises<NullReferenceException>("an offset without its record", "", () => picture.border = bare);
            t.Equal("the border stays", picture.border.right, 2);
            yield return null;
        }

        public static IEnumerator Texts(CaseTable t)
        {
            GUIText text = new GameObject("Label").AddComponent<GUIText>();
            t.True("the built-in font without one", text.font != null);
            Font own = new Font("Own");
            text.font = own;
            t.True("a font of its own", text.font == own);
            text.font = null;
            t.True("the built-in one again", text.font != null && text.font != own);
            Material first = text.material;
            t.True("a material of its own", first != null && first.name.EndsWith(" (Instance)"));
            t.True("the same on the second read", text.material == first);
            // An edit of that copy leaves the shared "Font.mat" as it was: another text's copy of
            // it shows the colour from before the edit.
            Color before = first.GetColor("_Color");
            first.SetColor("_Color", new Color(0.125f, 0.25f, 0.5f, 0.75f));
            GUIText other = new GameObject("Other label").AddComponent<GUIText>();
            t.True("another text has a copy of its own", other.material != first);
            t.Exact("which the edit left as it was", other.material.GetColor("_Color"), before);
            t.Exact("while the edited copy keeps its colour", first.GetColor("_Color"), new Color(0.125f, 0.25f, 0.5f, 0.75f));
            TamsoEngine.Object.DestroyImmediate(other.gameObject);
            Material shared = RenderingProbe.NewMaterial("Shared");
            text.material = shared;
            Material copy = text.material;
            t.Text("a set material is copied for the text", copy.name, "Shared (Instance)");
            t.True("once", text.material == copy);
            text.text = "Score";
            t.Text("the text", text.text, "Score");
            text.pixelOffset = new Vector2(3f, -4f);
            t.Exact("the pixel offset", text.pixelOffset, new Vector2(3f, -4f));
            text.color = new Color(1.2f, -0.3f, 0.5f, float.NaN);
            t.Exact("the colour as bytes", text.color, new Color(1f, 0f, 128f / 255f, 0f));
            text.alignment = TextAlignment.Right;
            text.anchor = TextAnchor.LowerRight;
            text.lineSpacing = 2f;
            text.tabSize = 3f;
            text.fontSize = 20;
            text.fontStyle = FontStyle.Italic;
            text.richText = false;
            t.True("the settings as stored", text.alignment == TextAlignment.Right && text.anchor == TextAnchor.LowerRight &&
                   text.lineSpacing == 2f && text.tabSize == 3f && text.fontSize == 20 && text.fontStyle == FontStyle.Italic && !text.richText);
            yield return null;
        }
    }
}
