using System;

namespace TamsoEngine
{
    // The base of the engine's textures: size and sampler settings.
    public partial class Texture : Object
    {
        // The size in pixels; a texture's size is not set through these.
        public virtual int width
        {
            get { return Internal_GetWidth(this); }
            set { throw new Exception("Texture.width can not be set; use Texture2D.Resize or a RenderTexture"); }
        }

        public virtual int height
        {
            get { return Internal_GetHeight(this); }
            set { throw new Exception("Texture.height can not be set; use Texture2D.Resize or a RenderTexture"); }
        }

        // 1 / width and 1 / height of the texture's size on the device.
        public Vector2 texelSize
        {
            get
            {
                Vector2 size;
                Internal_GetTexelSize(this, out size);
                return size;
            }
        }
    }
}
