using System;
using TamsoEngine;

// Lays out a text mesh in its first frame and, in the next, a text mesh of other glyphs that do
// not fit beside the first one's. The rebuild drops the first text's glyphs, which this frame has
// not used, and the refresh that lays the first text out again inside that call rebuilds once
// more, growing the texture. It prints how often the font's rebuild callback ran, whether the
// texture grew, and whether the glyphs of both texts are in it. The texts lie behind the camera.
public class FontRebuilds : MonoBehaviour
{
    const string FirstText = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const string SecondText = "abcdefghijklmnopqrstuvwxyz!?&%$#@+=<>";
    const int Size = 48;

    TextMesh first;
    int updates;

    static TextMesh NewTextMesh(string text)
    {
        GameObject holder = new GameObject("Text " + text);
        holder.transform.position = new Vector3(0f, 0f, -100f);
        holder.AddComponent<MeshRenderer>();
        TextMesh textMesh = holder.AddComponent<TextMesh>();
        textMesh.fontSize = Size;
        textMesh.text = text;
        return textMesh;
    }

    static bool InTexture(Font font, string text)
    {
        CharacterInfo info;
        foreach (char c in text)
        {
            if (!font.GetCharacterInfo(c, out info, Size, FontStyle.Normal))
                return false;
        }
        return true;
    }

    void Start()
    {
        first = NewTextMesh(FirstText);
    }

    void Update()
    {
        if (++updates != 2)
            return;
        Font font = first.font;
        Texture glyphs = font.material.mainTexture;
        int area = glyphs.width * glyphs.height;
        int calls = 0;
        FontTextureRebuildCallback count = () => calls++;
        font.fontTextureRebuildCallback += count;
        NewTextMesh(SecondText);
        font.fontTextureRebuildCallback -= count;
        Console.WriteLine("font rebuilds: callbacks " + calls + ", texture grown " + (glyphs.width * glyphs.height > area) +
                          ", glyphs present " + (InTexture(font, FirstText) && InTexture(font, SecondText)));
    }
}
