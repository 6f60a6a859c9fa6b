namespace TamsoEngine
{
    // Which drives turn a configurable joint; any value but 0 selects the slerp drive.
    public enum RotationDriveMode
    {
        // The angular X drive twists, the angular YZ drive swings.
        TwistAndSwing = 0,
        Slerp = 1
    }
}
