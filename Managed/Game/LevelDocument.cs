using System;
using System.Collections.Generic;
using System.Globalization;
using System.Text.RegularExpressions;
using System.Xml;

// One cell of a level that holds a piece: its row, its column and its code k >= 1 (piece k - 1).
public struct LevelCell
{
    public int row;
    public int column;
    public int code;
}

// Reads the levels document: the level elements in document order, each one's child nodes its
// rows, each row's text its cell codes separated by commas (blanks around a code allowed): 0 is
// floor, 1 to the number of pieces a piece. A level is read whole before any of it is used, so
// that a damaged document is refused as a whole: text that is not XML, a level it does not have,
// a cell that is no number, a negative code or one past the pieces.
public static class LevelDocument
{
    // The cells of the level (1 for the first) that hold a piece, in row order; null when the
    // document is refused, with the fault naming the line of the text where it lies, or the level
    // the document does not have.
    public static List<LevelCell> Read(string text, int level, int pieceCount, out string fault)
    {
        fault = null;
        List<LevelCell> cells = new List<LevelCell>();
        bool found = false;
        XmlReaderSettings settings = new XmlReaderSettings();
        settings.IgnoreWhitespace = true;
        settings.IgnoreProcessingInstructions = true;
        settings.DtdProcessing = DtdProcessing.Prohibit;
        XmlDocument rows = new XmlDocument();
        try
        {
            using (XmlReader reader = XmlReader.Create(new System.IO.StringReader(text ?? ""), settings))
            {
                IXmlLineInfo lines = (IXmlLineInfo)reader;
                int levels = 0;
                reader.Read();
                while (!reader.EOF)
                {
                    if (reader.NodeType != XmlNodeType.Element || reader.LocalName != GameNames.LevelTag || ++levels != level)
                    {
                        reader.Read();
                        continue;
                    }
                    found = true;
                    if (reader.IsEmptyElement)
                    {
                        reader.Read();
                        continue;
                    }
                    int depth = reader.Depth;
                    reader.Read();
                    for (int row = 0; reader.Depth > depth; row++)
                    {
                        int line = lines.LineNumber;
                        XmlNode node = rows.ReadNode(reader);
                        if (node == null)
                            break;
                        if (fault == null)
                            fault = ReadRow(node.InnerText, row, line, pieceCount, cells);
                    }
                }
            }
        }
        catch (XmlException exception)
        {
            fault = string.Format("is not well-formed XML at line {0}: {1}", exception.LineNumber, exception.Message);
        }
        if (fault == null && !found)
            fault = string.Format("has no level {0}", level);
        return fault == null ? cells : null;
    }

    // The pieces of one row, or the fault of its first bad cell.
    static string ReadRow(string text, int row, int line, int pieceCount, List<LevelCell> cells)
    {
        string[] codes = Regex.Split(text, GameNames.CellSeparator);
        for (int column = 0; column < codes.Length; column++)
        {
            int code;
            if (!int.TryParse(codes[column], NumberStyles.Integer, CultureInfo.InvariantCulture, out code))
                return string.Format("is refused at line {0}: cell {1} of row {2} holds '{3}', which is no number", line, column, row,
                                     codes[column].Trim());
            if (code < 0 || code > pieceCount)
                return string.Format("is refused at line {0}: cell {1} of row {2} holds the code {3}; the codes run from 0 to {4}", line,
                                     column, row, code, pieceCount);
            if (code > 0)
                cells.Add(new LevelCell { row = row, column = column, code = code });
        }
        return null;
    }
}
