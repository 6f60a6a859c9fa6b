namespace TamsoEngine
{
    // The kinds of component that Component and GameObject reach through their shortcut getters.
    // The areas that implement them give them their members.
    public partial class Rigidbody2D : Component
    {
    }

    public partial class Camera : Behaviour
    {
    }

    public partial class Light : Behaviour
    {
    }

    public partial class GUIElement : Behaviour
    {
    }

    public partial class GUIText : GUIElement
    {
    }

    public partial class GUITexture : GUIElement
    {
    }

    public partial class NetworkView : Behaviour
    {
    }

    public partial class Collider2D : Behaviour
    {
    }

    public partial class ParticleEmitter : Component
    {
    }

    public partial class ParticleSystem : Component
    {
    }
}
