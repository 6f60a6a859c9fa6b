namespace TamsoEngine
{
    // Each linear and angular degree of freedom locked, limited or free, with drives.
    public partial class ConfigurableJoint : Joint
    {
    }
}
