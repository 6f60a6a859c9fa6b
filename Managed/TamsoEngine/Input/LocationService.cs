namespace TamsoEngine
{
    // Position updates of the device.
    public sealed partial class LocationService
    {
        public LocationInfo lastData
        {
            get
            {
                LocationInfo value;
                get_lastData(out value);
                return value;
            }
        }

        // Accuracy in metres, updates every 10 metres.
        public void Start(float desiredAccuracyInMeters)
        {
            Start(desiredAccuracyInMeters, 10f);
        }

        // 10 metres accuracy, updates every 10 metres.
        public void Start()
        {
            Start(10f, 10f);
        }
    }
}
