using TamsoEngine;

// Builds the maze of the level stored under the current-level key from the levels document
// (LevelDocument): a cell of code k places a clone of prefab k - 1 at (-column, 0, row) under the
// builder. Faults in the document end the building with what was placed so far.
public class LevelBuilder : MonoBehaviour
{
    public TextAsset levelsText;
    public GameObject[] prefabs;

    void Start()
    {
        int level = PlayerPrefs.GetInt(GameNames.CurrentLevelKey);
        foreach (LevelCell cell in LevelDocument.Cells(levelsText.text, level))
        {
            GameObject piece = Object.CloneObject(prefabs[cell.code - 1]) as GameObject;
            piece.transform.parent = transform;
            piece.transform.localPosition = new Vector3(-cell.column, 0, cell.row);
        }
    }
}
