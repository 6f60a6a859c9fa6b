using System.Collections;
using System.Text;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    // Mazes built from levels documents over three prefabs named A, B and C.
    public static class LevelBuilderCases
    {
        class Maze
        {
            public GameObject builder;
            public GameObject[] prefabs;

            public Maze(string document, int level)
            {
                PlayerPrefs.StoreInt(GameNames.CurrentLevelKey, level);
                prefabs = new[] { new GameObject("A"), new GameObject("B"), new GameObject("C") };
                foreach (GameObject prefab in prefabs)
                    prefab.transform.position = new Vector3(50, 50, 50);
                builder = new GameObject("Builder");
                builder.transform.position = new Vector3(10, 0, 0);
                LevelBuilder script = builder.AddComponent<LevelBuilder>();
                script.levelsText = GameProbe.NewTextAsset("Levels", Encoding.UTF8.GetBytes(document));
                script.prefabs = prefabs;
            }

            // The children as "name x y z" in order, the clones named after their prefabs.
            public string Pieces()
            {
                StringBuilder text = new StringBuilder();
                foreach (Transform child in builder.transform)
                {
                    Vector3 p = child.localPosition;
                    text.Append(child.name.Replace("(Clone)", "")).Append(' ').Append(p.x).Append(' ').Append(p.y).Append(' ')
                        .Append(p.z).Append(';');
                }
                return text.ToString();
            }

            public void Remove()
            {
                Object.DestroyImmediate(builder);
                foreach (GameObject prefab in prefabs)
                    Object.DestroyImmediate(prefab);
            }
        }

        static IEnumerator Built(Maze maze)
        {
            yield return null;
            yield return null;
        }

        public static IEnumerator Placement(CaseTable t)
        {
            Maze grid = new Maze("<levels><level><row>1,0,2</row><row>0,0,3</row></level></levels>", 1);
            yield return Built(grid);
            t.Text("codes place their prefabs at (-cell, 0, row)", grid.Pieces(), "A 0 0 0;B -2 0 0;C -2 0 1;");
            t.True("as children of the builder", grid.builder.transform.childCount == 3);
            grid.Remove();

            Maze comment = new Maze("<levels><level><!-- 0 --><row>2</row></level></levels>", 1);
            yield return Built(comment);
            t.Text("a comment child takes a row index", comment.Pieces(), "B 0 0 1;");
            comment.Remove();

            Maze negative = new Maze("<levels><level><row>-1, 3 ,-7</row></level></levels>", 1);
            yield return Built(negative);
            t.Text("negative codes place nothing, blanks around a code are allowed", negative.Pieces(), "C -1 0 0;");
            negative.Remove();

            Maze nested = new Maze("<game><level><row>1</row></level><pack><level><row>0</row><row>0,3</row></level></pack></game>", 2);
            yield return Built(nested);
            t.Text("nested level elements count in document order", nested.Pieces(), "C -1 0 1;");
            nested.Remove();
        }

        public static IEnumerator Faults(CaseTable t)
        {
            string[] documents = { "<levels><level><row>1</row></level>", "<levels><level><row>1</row></level></levels>",
                                   "<levels><level><row>1</row></level></levels>", "<levels><level><row>1,x,2</row></level></levels>",
                                   "<levels><level><row>2,,1</row></level></levels>", "<levels><level><row>1,4,2</row></level></levels>" };
            int[] levels = { 1, 2, 0, 1, 1, 1 };
            string[] errors = { "XmlException", "NullReferenceException", "NullReferenceException", "FormatException",
                                "FormatException", "IndexOutOfRangeException" };
            string[] kept = { "", "", "", "A 0 0 0;", "B 0 0 0;", "A 0 0 0;" };
            string[] names = { "malformed XML", "a level past the last", "level 0, as a missing key reads", "a bad cell", "an empty cell",
                               "a code past the prefabs" };
            for (int i = 0; i < documents.Length; i++)
            {
                GameProbe.ClearLog();
                Maze maze = new Maze(documents[i], levels[i]);
                yield return Built(maze);
                t.True(names[i] + " is logged", GameProbe.LogText().Contains(errors[i]));
                t.Text(names[i] + " keeps what was placed", maze.Pieces(), kept[i]);
                maze.Remove();
            }
        }
    }
}
