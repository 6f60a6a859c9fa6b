using TamsoEngine;

namespace Fields
{
    // Clones the prefab of the shared assets at (3, 0, 0) and each piece at its own place, and
    // keeps the text of the notes, when the scene starts.
    public class PrefabSpawner : MonoBehaviour
    {
        public GameObject prefab;
        public GameObject[] pieces;
        public TextAsset notes;
        public bool armed;
        public string notesRead;

        void Start()
        {
            if (!armed)
                return;
            Object.CloneObject(prefab, new Vector3(3.0f, 0.0f, 0.0f), Quaternion.Identity);
            for (int i = 0; i < pieces.Length; ++i)
                Object.CloneObject(pieces[i], new Vector3(0.0f, 0.0f, 5.0f + i), Quaternion.Identity);
            notesRead = notes.text;
        }
    }
}
