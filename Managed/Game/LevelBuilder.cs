using System.Collections.Generic;
using TamsoEngine;

// Builds the maze of the level stored under the current-level key from the levels document
// (LevelDocument): a cell of code k places a clone of prefab k - 1 at (-column, 0, row) under the
// builder. A document the reader refuses places nothing: the fault is logged once, naming the
// text asset, and the menu is shown instead of an empty maze.
public class LevelBuilder : MonoBehaviour
{
    public TextAsset levelsText;
    public GameObject[] prefabs;

    void Start()
    {
        int level = PlayerPrefs.GetInt(GameNames.CurrentLevelKey);
        string fault;
        List<LevelCell> cells = LevelDocument.Read(levelsText != null ? levelsText.text : null, level, prefabs.Length, out fault);
        if (cells == null)
        {
            Debug.LogErrorMessage(string.Format("The levels document '{0}' {1}; the menu is shown instead.",
                                         levelsText != null ? levelsText.name : "(none)", fault));
            Application.LoadLevel(GameNames.MenuScene);
            return;
        }
        foreach (LevelCell cell in cells)
        {
            GameObject piece = Object.CloneObject(prefabs[cell.code - 1]) as GameObject;
            piece.transform.parent = transform;
            piece.transform.localPosition = new Vector3(-cell.column, 0, cell.row);
        }
    }
}
