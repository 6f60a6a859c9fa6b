using System;

namespace TamsoEngine
{
    // The base of the engine's texture assets.
    public partial class Texture : Object
    {
        // The size in pixels; a texture's size is not set through these.
        public virtual int width
        {
            get { return Internal_GetWidth(this); }
            set { throw new Exception("not implemented"); }
        }

        public virtual int height
        {
            get { return Internal_GetHeight(this); }
            set { throw new Exception("not implemented"); }
        }
    }
}
