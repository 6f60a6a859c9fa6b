using System;
using System.Xml;

// Reads a levels document as the game's level builder reads it, every level of it in turn, each
// whole or refused, over the game's three pieces. Returns the number of cells read.
public static class LevelsDocumentProbe
{
    // A document of more levels is read as far as this.
    const int MostLevels = 64;
    const int PieceCount = 3;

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
            string fault;
            var read = LevelDocument.Read(text, level, PieceCount, out fault);
            if (read != null)
                cells += read.Count;
            else if (fault == null)
                throw new InvalidOperationException("a refused level without a fault");
        }
        return cells;
    }
}
