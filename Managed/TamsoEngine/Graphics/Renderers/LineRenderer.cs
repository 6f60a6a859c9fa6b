namespace TamsoEngine
{
    // Draws its points as one camera-facing ribbon whose width and colour run from the first
    // point to the last.
    public sealed partial class LineRenderer : Renderer
    {
        public void SetWidth(float start, float end)
        {
            INTERNAL_CALL_SetWidth(this, start, end);
        }

        public void SetVertexCount(int count)
        {
            INTERNAL_CALL_SetVertexCount(this, count);
        }
    }
}
