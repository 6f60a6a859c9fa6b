namespace TamsoEngine
{
    // How the values of two touching materials combine.
    public enum PhysicMaterialCombine
    {
        Average = 0,
        Multiply = 1,
        Minimum = 2,
        Maximum = 3
    }
}
