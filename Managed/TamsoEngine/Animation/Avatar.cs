namespace TamsoEngine
{
    // The description of an animated character that an Animator plays through.
    public sealed partial class Avatar : Object
    {
        private Avatar()
        {
        }
    }

    // Builds avatars from game object hierarchies at run time.
    public sealed partial class AvatarBuilder
    {
    }

    // The human model of humanoid avatars: its bones and muscles.
    public sealed partial class HumanTrait
    {
    }
}
