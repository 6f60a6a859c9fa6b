using TamsoEngine;

namespace TamsoTests
{
    // The scripts of the level Loaded: each passes its start-up messages and the level's arrival
    // to Received, and acts when the running case armed that message. The two objects of the
    // level are each other's rivals.
    public class LoadedActor : Actor
    {
        public static string armedMessage;

        void Take(string message)
        {
            if (rival == null)
            {
                foreach (LoadedActor other in FindObjectsOfType(typeof(LoadedActor)))
                {
                    if (other != this && other.gameObject != gameObject)
                        rival = other;
                }
            }
            if (message == armedMessage)
                Received(message);
        }

        void Awake() { Take("Awake"); }
        void OnEnable() { Take("OnEnable"); }
        void Start() { Take("Start"); }
        void OnLevelWasLoaded(int level) { Take("OnLevelWasLoaded"); }
    }
}
