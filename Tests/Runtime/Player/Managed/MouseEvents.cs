namespace PlayerTests
{
    // The scripts' mouse-event entry as the player calls it, once per frame with the GUI's
    // mouse-used flag and the flag that skips cameras with a target texture. Each call appends
    // "SendMouseEvents(<used>, <skip>);" to Calls, which the tests read and clear.
    public static class MouseEvents
    {
        public static string Calls = "";

        public static void DoSendMouseEvents(int mouseUsed, int skipTargetTextures)
        {
            Calls += "SendMouseEvents(" + mouseUsed + ", " + skipTargetTextures + ");";
        }
    }
}
