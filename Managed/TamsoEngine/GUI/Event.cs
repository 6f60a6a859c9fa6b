namespace TamsoEngine
{
    // The event of the current GUI pass. Before every event it sends, the engine makes the master
    // event current again.
    public sealed class Event
    {
        static Event s_Current;
        static Event s_MasterEvent;

        public static Event current
        {
            get { return s_Current; }
        }

        static void Internal_MakeMasterEventCurrent()
        {
            if (s_MasterEvent == null)
                s_MasterEvent = new Event();
            s_Current = s_MasterEvent;
        }
    }
}
