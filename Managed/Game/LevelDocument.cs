using System.Collections.Generic;
using System.Text.RegularExpressions;
using System.Xml;

// One cell of a level that holds a piece: its row, its column and its code k >= 1 (prefab k - 1).
public struct LevelCell
{
    public int row;
    public int column;
    public int code;
}

// Reads the levels document: each level element's child nodes are its rows, each row's text holds
// its cell codes separated by commas. The cells come one by one, so that a fault in the document
// (text that is not XML, a level it does not have, a code that is no number) raises where it is
// met, after the cells before it.
public static class LevelDocument
{
    public static IEnumerable<LevelCell> Cells(string text, int level)
    {
        XmlDocument document = new XmlDocument();
        document.LoadXml(text);
        XmlNodeList rows = document.GetElementsByTagName(GameNames.LevelTag)[level - 1].ChildNodes;
        for (int row = 0; row < rows.Count; row++)
        {
            string[] cells = Regex.Split(rows[row].InnerText, GameNames.CellSeparator);
            for (int cell = 0; cell < cells.Length; cell++)
            {
                int code = int.Parse(cells[cell]);
                if (code > 0)
                    yield return new LevelCell { row = row, column = cell, code = code };
            }
        }
    }
}
