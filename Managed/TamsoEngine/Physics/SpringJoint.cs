namespace TamsoEngine
{
    // Keeps its anchor within a distance range of the connected anchor, pulling with a spring.
    public partial class SpringJoint : Joint
    {
    }
}
