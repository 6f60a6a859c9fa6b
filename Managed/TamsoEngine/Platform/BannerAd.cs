using System;

namespace TamsoEngine
{
    // A banner advertisement laid over the engine's view. It starts hidden, below the bottom
    // edge, until made visible; a load failure hides it again.
    public sealed partial class ADBannerView
    {
        // The standard strip, or the medium rectangle.
        public enum BannerType
        {
            Banner = 0,
            MediumRect = 1
        }

        // Where the banner sits: the vertical place (0 top, 1 bottom, 2 centre) plus four times
        // the horizontal one (0 left, 1 right, 2 centre); Manual is the script's position.
        // Standard banners read only top or bottom and are always centred across.
        public enum BannerLayout
        {
            Top = 0,
            Bottom = 1,
            TopLeft = 0,
            TopRight = 4,
            TopCenter = 8,
            BottomLeft = 1,
            BottomRight = 5,
            BottomCenter = 9,
            CenterLeft = 2,
            CenterRight = 6,
            Center = 10,
            Manual = -1
        }

        public delegate void BannerWasClickedDelegate();
        public delegate void BannerWasLoadedDelegate();
        public static event BannerWasClickedDelegate BannerWasClicked = null;
        public static event BannerWasLoadedDelegate BannerWasLoaded = null;

        BannerLayout _layout;
        IntPtr _bannerView;

        public ADBannerView(BannerType type, BannerLayout layout)
        {
            _bannerView = Native_CreateBanner((int)type, (int)layout);
            _layout = layout;
        }

        ~ADBannerView()
        {
            Native_DestroyBanner(_bannerView);
        }

        public static bool IsAvailable(BannerType type)
        {
            return Native_BannerTypeAvailable((int)type);
        }

        public bool loaded
        {
            get { return Native_BannerAdLoaded(_bannerView); }
        }

        public bool visible
        {
            get { return Native_BannerAdVisible(_bannerView); }
            set { Native_ShowBanner(_bannerView, value); }
        }

        // The layout last constructed or assigned, also while the banner is placed by position.
        public BannerLayout layout
        {
            get { return _layout; }
            set
            {
                _layout = value;
                Native_LayoutBanner(_bannerView, (int)_layout);
            }
        }

        // The top-left corner in screen pixels. Setting it places the banner's top edge at y,
        // centred across; x is not used.
        public Vector2 position
        {
            get
            {
                Vector2 normalized;
                Native_BannerPosition(_bannerView, out normalized);
                return OSToScreenCoords(normalized);
            }
            set
            {
                Vector2 normalized = new Vector2((float)(value.x / (double)Screen.width), (float)(value.y / (double)Screen.height));
                Native_MoveBanner(_bannerView, ref normalized);
            }
        }

        // In screen pixels.
        public Vector2 size
        {
            get
            {
                Vector2 normalized;
                Native_BannerSize(_bannerView, out normalized);
                return OSToScreenCoords(normalized);
            }
        }

        static Vector2 OSToScreenCoords(Vector2 v)
        {
            return new Vector2(v.x * Screen.width, v.y * Screen.height);
        }

        static void FireBannerWasClicked()
        {
            if (BannerWasClicked != null)
                BannerWasClicked();
        }

        static void FireBannerWasLoaded()
        {
            if (BannerWasLoaded != null)
                BannerWasLoaded();
        }
    }
}
