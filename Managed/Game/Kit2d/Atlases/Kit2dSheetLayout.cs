using System.Collections.Generic;
using System.Globalization;
using TamsoEngine;

// The sprites of a packed-sheet text: a header of "w" and "h" lines ended by "~", then records
// of "n" (name), "s" (region), "o" (trim), "r" (rotated) lines, each ended by "~". A line's first
// character is its tag, its value starts at the third. Rectangles are in texels, y from the top.
public class Kit2dSheetLayout
{
    public Vector2 textureSize;
    public readonly List<string> names = new List<string>();
    public readonly List<Rect> regions = new List<Rect>();
    public readonly List<Rect> trims = new List<Rect>();
    public readonly List<Vector2> anchors = new List<Vector2>();
    public readonly List<bool> rotated = new List<bool>();

    // Null with the reason when a number is malformed or the texture size is missing or zero.
    public static Kit2dSheetLayout Parse(string text, out string error)
    {
        Kit2dSheetLayout layout = new Kit2dSheetLayout();
        error = layout.Read(text ?? "");
        if (error == null && (layout.textureSize.x <= 0 || layout.textureSize.y <= 0))
            error = "the texture size is missing or not positive";
        return error == null ? layout : null;
    }

    string Read(string text)
    {
        bool inHeader = true;
        string name = "";
        Rect region = new Rect(0, 0, 0, 0), trim = region;
        bool hasTrim = false, turned = false;
        int width = 0, height = 0;
        foreach (string raw in text.Split('\n'))
        {
            string line = raw.TrimEnd('\r');
            if (line.Length == 0)
                continue;
            char tag = line[0];
            string value = line.Length > 2 ? line.Substring(2) : "";
            string error = null;
            if (inHeader)
            {
                if (tag == 'w')
                    error = ReadInt(value, out width);
                else if (tag == 'h')
                    error = ReadInt(value, out height);
                else if (tag == '~')
                    inHeader = false;
            }
            else if (tag == 'n')
            {
                name = value;
            }
            else if (tag == 's')
            {
                error = ReadRect(line, out region);
            }
            else if (tag == 'o')
            {
                error = ReadRect(line, out trim);
                hasTrim = true;
            }
            else if (tag == 'r')
            {
                int flag;
                error = ReadInt(value, out flag);
                turned = flag == 1;
            }
            else if (tag == '~')
            {
                Commit(name, region, hasTrim ? trim : UntrimmedOf(region, turned), turned);
                name = "";
                hasTrim = false;
                turned = false;
            }
            if (error != null)
                return error + " in line \"" + line + "\"";
        }
        textureSize = new Vector2(width, height);
        return null;
    }

    static Rect UntrimmedOf(Rect region, bool turned)
    {
        return turned ? new Rect(0, 0, region.height, region.width) : new Rect(0, 0, region.width, region.height);
    }

    // The anchor is the untrimmed image's centre, in whole texels.
    void Commit(string name, Rect region, Rect trim, bool turned)
    {
        names.Add(name);
        rotated.Add(turned);
        regions.Add(region);
        trims.Add(trim);
        anchors.Add(new Vector2((int)(trim.width / 2), (int)(trim.height / 2)));
    }

    static string ReadInt(string text, out int value)
    {
        return int.TryParse(text.Trim(), NumberStyles.Integer, CultureInfo.InvariantCulture, out value) ? null : "a malformed number";
    }

    static string ReadRect(string line, out Rect rect)
    {
        rect = new Rect(0, 0, 0, 0);
        string[] fields = line.Split(new[] { ' ', '\t' }, System.StringSplitOptions.RemoveEmptyEntries);
        if (fields.Length < 5)
            return "a rectangle of fewer than four numbers";
        int[] v = new int[4];
        for (int i = 0; i < 4; i++)
        {
            if (ReadInt(fields[i + 1], out v[i]) != null)
                return "a malformed number";
        }
        rect = new Rect(v[0], v[1], v[2], v[3]);
        return null;
    }
}
