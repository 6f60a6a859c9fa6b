using System.Text.RegularExpressions;
using System.Xml;
using TamsoEngine;

// Builds the maze of the level stored under the current-level key from the levels document: each
// level element's child nodes are its rows, each row's text holds its cell codes, and a code k >= 1
// places a clone of prefab k - 1 at (-cell, 0, row) under the builder. Faults in the document end
// the building with what was placed so far.
public class LevelBuilder : MonoBehaviour
{
    public TextAsset levelsText;
    public GameObject[] prefabs;

    XmlDocument document;
    XmlNodeList rows;
    int level = 1;

    void Start()
    {
        level = PlayerPrefs.GetInt(GameNames.CurrentLevelKey);
        document = new XmlDocument();
        document.LoadXml(levelsText.text);
        rows = document.GetElementsByTagName(GameNames.LevelTag)[level - 1].ChildNodes;
        for (int row = 0; row < rows.Count; row++)
        {
            string[] cells = Regex.Split(rows[row].InnerText, GameNames.CellSeparator);
            for (int cell = 0; cell < cells.Length; cell++)
            {
                if (int.Parse(cells[cell]) > 0)
                {
                    GameObject piece = Object.CloneObject(prefabs[int.Parse(cells[cell]) - 1]) as GameObject;
                    piece.transform.parent = transform;
                    piece.transform.localPosition = new Vector3(-cell, 0, row);
                }
            }
        }
    }
}
