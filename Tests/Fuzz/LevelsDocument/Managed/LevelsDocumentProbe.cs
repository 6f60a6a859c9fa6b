using System;
using System.Xml;

// Reads a levels document as the game's level builder reads it, every level of it in turn: the
// cells of each until the end or the first fault, which ends that level's building as it ends
// the builder's. Returns the number of cells read.
public static class LevelsDocumentProbe
{
    // A document of more levels is read as far as this.
    const int MostLevels = 64;

    public static int ReadEveryLevel(string text)
    {
        int levels;
        try
        {
            XmlDocument document = new XmlDocument();
            document.LoadXml(text);
            levels = Math.Min(document.GetElementsByTagName(GameNames.LevelTag).Count, MostLevels);
        }
        catch (Exception)
        {
            levels = 1;
        }
        int cells = 0;
        for (int level = 1; level <= levels; level++)
        {
            try
            {
                foreach (LevelCell cell in LevelDocument.Cells(text, level))
                    cells += cell.code > 0 ? 1 : 0;
            }
            catch (Exception)
            {
            }
        }
        return cells;
    }
}
