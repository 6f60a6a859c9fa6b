namespace TamsoEngine
{
    // The default quality levels by index.
    public enum QualityLevel
    {
        Fastest = 0,
        Fast = 1,
        Simple = 2,
        Good = 3,
        Beautiful = 4,
        Fantastic = 5
    }

    // How directional shadows are fitted to the view.
    public enum ShadowProjection
    {
        CloseFit = 0,
        StableFit = 1
    }

    public enum AnisotropicFiltering
    {
        Disable = 0,
        Enable = 1,
        ForceEnable = 2
    }

    // Bones per skinned vertex.
    public enum BlendWeights
    {
        OneBone = 1,
        TwoBones = 2,
        FourBones = 4
    }

    // The quality levels of the project, the level in force and its settings.
    public sealed partial class QualitySettings : Object
    {
        public static void SetQualityLevel(int index)
        {
            SetQualityLevel(index, true);
        }

        public static void IncreaseLevel()
        {
            IncreaseLevel(false);
        }

        public static void DecreaseLevel()
        {
            DecreaseLevel(false);
        }
    }
}
