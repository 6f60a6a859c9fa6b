using System.Collections;
using TamsoEngine;

// The first level's script: stores the level to build and loads the maze scene.
public class LevelStarter : MonoBehaviour
{
    public int level;

    void Start()
    {
        PlayerPrefs.StoreInt(GameNames.CurrentLevelKey, level);
        Application.LoadLevel(GameNames.GameScene);
    }
}

// The maze scene's test script: once the builder has run, logs each of its children with its
// local position.
public class MazeReporter : MonoBehaviour
{
    public Transform builder;

    IEnumerator Start()
    {
        yield return null;
        foreach (Transform piece in builder)
        {
            Vector3 p = piece.localPosition;
            System.Console.WriteLine("maze piece " + piece.name + " " + p.x + " " + p.y + " " + p.z);
        }
        System.Console.WriteLine("maze pieces " + builder.childCount);
    }
}
