// How a clip's frames are played.
public enum Kit2dClipPlayback
{
    // Loops over all frames.
    Repeat = 0,
    // Plays from frame 0 once, then loops the frames from repeatFrom to the last.
    RepeatTail = 1,
    // Plays to the last frame, holds it, stops and reports completion.
    PlayOnce = 2,
    // Forwards to the last frame, backwards to the first, forever.
    BackAndForth = 3,
    // Shows one randomly chosen frame and stops at once.
    RandomStill = 4,
    // Starts at a randomly chosen frame, then loops like Repeat.
    RandomRepeat = 5,
    // Shows frame 0 only.
    StillFrame = 6
}
