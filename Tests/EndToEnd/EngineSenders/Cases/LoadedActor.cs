using TamsoEngine;

namespace TamsoTests
{
    // The scripts of the level Loaded: each passes its start-up messages and the level's arrival
    // to Received when the running case armed that message. The two scripts of an object are
    // partners; the other object's first script is the rival.
    public class LoadedActor : Actor
    {
        public static string armedMessage;

        void Take(string message)
        {
            if (message == armedMessage)
                Received(message);
        }

        void Awake() { Take("Awake"); }
        void OnEnable() { Take("OnEnable"); }
        void Start() { Take("Start"); }
        void OnLevelWasLoaded(int level) { Take("OnLevelWasLoaded"); }
    }
}
