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

            Maze blanks = new Maze("<levels><level><row>0, 3 ,0</row></level></levels>", 1);
            yield return Built(blanks);
            t.Text("blanks around a code are allowed", blanks.Pieces(), "C -1 0 0;");
            blanks.Remove();

            Maze nested = new Maze("<game><level><row>1</row></level><pack><level><row>0</row><row>0,3</row></level></pack></game>", 2);
            yield return Built(nested);
            t.Text("nested level elements count in document order", nested.Pieces(), "C -1 0 1;");
            nested.Remove();
        }

        // Each damaged document refused whole by the reader: the fault, the line of the text it lies
        // on (or the level the document lacks), and what it places: nothing.
        public static IEnumerator Reading(CaseTable t)
        {
            string[] documents = { "<levels><level><row>1</row></level>", "<levels><level><row>1</row></level></levels>",
                                   "<levels><level><row>1</row></level></levels>",
                                   "<levels>\n<level>\n<row>1</row>\n<row>1,x,2</row>\n</level>\n</levels>",
                                   "<levels><level><row>2,,1</row></level></levels>",
                                   "<levels>\n<level>\n<row>1,4,2</row>\n</level></levels>",
                                   "<levels>\n<level>\n<row>0</row>\n<row>1,-1</row>\n</level></levels>",
                                   "<levels><level><row>1</row></level></levels><more/>", "" };
            int[] levels = { 1, 2, 0, 1, 1, 1, 1, 1, 1 };
            string[] faults = { "is not well-formed XML at line 1", "has no level 2", "has no level 0",
                                "is refused at line 4: cell 1 of row 1 holds 'x', which is no number",
                                "is refused at line 1: cell 1 of row 0 holds '', which is no number",
                                "is refused at line 3: cell 1 of row 0 holds the code 4; the codes run from 0 to 3",
                                "is refused at line 4: cell 1 of row 1 holds the code -1; the codes run from 0 to 3",
                                "is not well-formed XML at line 1", "is not well-formed XML at line" };
            string[] names = { "malformed XML", "a level past the last", "level 0, as a missing key reads", "a bad cell",
                               "an empty cell", "a code past the prefabs", "a negative code", "a second root after the level",
                               "an empty document" };
            for (int i = 0; i < documents.Length; i++)
            {
                string fault;
                System.Collections.Generic.List<LevelCell> cells = LevelDocument.Read(documents[i], levels[i], 3, out fault);
                t.True(names[i] + " is refused whole", cells == null);
                t.Text(names[i] + " is named with its line or level", fault != null && fault.StartsWith(faults[i]) ? faults[i] : fault,
                       faults[i]);
            }
            string none;
            t.True("a good level reads without a fault",
                   LevelDocument.Read("<levels><level><row>1,0,3</row></level></levels>", 1, 3, out none).Count == 2 && none == null);
            yield break;
        }

        // A refused document: one error naming the text asset and the fault, nothing placed, and the
        // menu instead of an empty maze.
        public static IEnumerator Faults(CaseTable t)
        {
            GameProbe.ClearLog();
            Maze maze = new Maze("<levels>\n<level>\n<row>1,-2,1</row>\n</level></levels>", 1);
            yield return null;
            t.Text("a refused document places nothing", maze.Pieces(), "");
            string log = GameProbe.LogText();
            string error = "The levels document 'Levels' is refused at line 3: cell 1 of row 0 holds the code -2; the codes run from 0 to 3; " +
                           "the menu is shown instead.";
            t.True("one error names the text asset and the line", log.Contains(error) && log.IndexOf(error) == log.LastIndexOf(error));
            for (int frame = 0; frame < 500 && Application.loadedLevelName != GameNames.MenuScene; frame++)
                yield return null;
            t.Text("the menu is shown", Application.loadedLevelName, GameNames.MenuScene);
            GameProbe.ClearLog();
        }
    }
}
