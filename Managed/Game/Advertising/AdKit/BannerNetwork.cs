namespace AdKit
{
    // The banner network's client: the application's opening, its one banner (type and position
    // in the network's numbering, a unit id) and whether it shows. Banner events reach the object
    // carrying a BannerEvents component.
    public static partial class BannerNetwork
    {
    }
}
