using System;
using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // An axis-aligned rectangle laid out as the engine's Rectf: the corner (x, y) and the size.
    // Sizes may be negative; MinX is x and MaxX is x + width all the same. Equality (==) is exact
    // IEEE comparison, Equals the base library's float equality (NaN equals NaN).
    [StructLayout(LayoutKind.Sequential)]
    public struct Rect
    {
        private const string Layout = "(x:{0:F2}, y:{1:F2}, width:{2:F2}, height:{3:F2})";
        private const string FormattedLayout = "(x:{0}, y:{1}, width:{2}, height:{3})";

        public float x;
        public float y;
        public float width;
        public float height;

        public Rect(float x, float y, float width, float height)
        {
            this.x = x;
            this.y = y;
            this.width = width;
            this.height = height;
        }

        public Rect(Rect source)
        {
            x = source.x;
            y = source.y;
            width = source.width;
            height = source.height;
        }

        public static Rect FromMinMax(float minX, float minY, float maxX, float maxY)
        {
            return new Rect(minX, minY, maxX - minX, maxY - minY);
        }

        public void Set(float x, float y, float width, float height)
        {
            this.x = x;
            this.y = y;
            this.width = width;
            this.height = height;
        }

        // Setting it moves the rectangle; the size stays.
        public Vector2 Center
        {
            get { return new Vector2(x + width / 2f, y + height / 2f); }
            set
            {
                x = value.x - width / 2f;
                y = value.y - height / 2f;
            }
        }

        public float Left { get { return x; } }
        public float Right { get { return x + width; } }
        public float Top { get { return y; } }
        public float Bottom { get { return y + height; } }

        // Setting it keeps the far edge where it was.
        public float MinX
        {
            get { return x; }
            set
            {
                float maxX = MaxX;
                x = value;
                width = maxX - x;
            }
        }

        public float MinY
        {
            get { return y; }
            set
            {
                float maxY = MaxY;
                y = value;
                height = maxY - y;
            }
        }

        // Setting it keeps x.
        public float MaxX
        {
            get { return x + width; }
            set { width = value - x; }
        }

        public float MaxY
        {
            get { return y + height; }
            set { height = value - y; }
        }

        public override string ToString()
        {
            return FormatHelper.Format(Layout, x, y, width, height);
        }

        public string ToString(string format)
        {
            return FormatHelper.FormatEach(FormattedLayout, format, x, y, width, height);
        }

        // The minimum edges are inside, the maximum edges outside.
        public bool Contains(Vector2 point)
        {
            return point.x >= MinX && point.x < MaxX && point.y >= MinY && point.y < MaxY;
        }

        // z is ignored.
        public bool Contains(Vector3 point)
        {
            return point.x >= MinX && point.x < MaxX && point.y >= MinY && point.y < MaxY;
        }

        // With allowNegativeSize an axis of negative size spans x + width (outside) to x (inside).
        public bool Contains(Vector3 point, bool allowNegativeSize)
        {
            if (!allowNegativeSize)
                return Contains(point);
            return AxisContains(point.x, x, width) && AxisContains(point.y, y, height);
        }

        // NaN sizes contain nothing.
        private static bool AxisContains(float value, float start, float size)
        {
            if (size < 0f)
                return value <= start && value > start + size;
            if (size >= 0f)
                return value >= start && value < start + size;
            return false;
        }

        // The same rectangle with non-negative sizes, x and y its smaller edges.
        public static Rect SortEdges(Rect r)
        {
            Rect sorted = r;
            if (sorted.MinX > sorted.MaxX)
            {
                float minX = sorted.MinX;
                sorted.MinX = sorted.MaxX;
                sorted.MaxX = minX;
            }
            if (sorted.MinY > sorted.MaxY)
            {
                float minY = sorted.MinY;
                sorted.MinY = sorted.MaxY;
                sorted.MaxY = minY;
            }
            return sorted;
        }

        // Touching edges do not overlap.
        public bool Overlaps(Rect other)
        {
            return other.MaxX > MinX && other.MinX < MaxX && other.MaxY > MinY && other.MinY < MaxY;
        }

        // With allowNegativeSize both rectangles are sorted first.
        public bool Overlaps(Rect other, bool allowNegativeSize)
        {
            if (!allowNegativeSize)
                return Overlaps(other);
            return SortEdges(this).Overlaps(SortEdges(other));
        }

        public override int GetHashCode()
        {
            return BitConverter.SingleToInt32Bits(x) ^ (BitConverter.SingleToInt32Bits(width) << 2)
                   ^ (BitConverter.SingleToInt32Bits(y) >> 2) ^ (BitConverter.SingleToInt32Bits(height) >> 1);
        }

        public override bool Equals(object other)
        {
            if (!(other is Rect))
                return false;
            Rect rect = (Rect)other;
            return x.Equals(rect.x) && y.Equals(rect.y) && width.Equals(rect.width) && height.Equals(rect.height);
        }

        public static bool operator !=(Rect a, Rect b)
        {
            return a.x != b.x || a.y != b.y || a.width != b.width || a.height != b.height;
        }

        public static bool operator ==(Rect a, Rect b)
        {
            return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
        }
    }
}
