using System;
using System.Collections;
using TamsoEngine;

namespace TamsoTests
{
    // The wind zone's settings, stored as scripts set them.
    public static class WindZoneCases
    {
        public static IEnumerator Settings(CaseTable t)
        {
            GameObject owner = new GameObject("Wind");
            WindZone zone = owner.AddComponent<WindZone>();
            t.Equal("a new zone's mode", zone.mode, WindZoneMode.Directional);
            t.Exact("its radius", zone.radius, 20f);
            t.Exact("its main wind", zone.windMain, 1f);
            t.Exact("its turbulence", zone.windTurbulence, 1f);
            t.Exact("its pulse magnitude", zone.windPulseMagnitude, 0.5f);
            t.Exact("its pulse frequency", zone.windPulseFrequency, 0.01f);

            zone.mode = (WindZoneMode)7;
            zone.radius = -5f;
            zone.windMain = -2.5f;
            zone.windTurbulence = 1e6f;
            zone.windPulseMagnitude = -0.25f;
            zone.windPulseFrequency = 40f;
            t.Equal("a mode outside the set stays", (int)zone.mode, 7);
            t.Exact("a negative radius stays", zone.radius, -5f);
            t.Exact("a negative main wind stays", zone.windMain, -2.5f);
            t.Exact("a large turbulence stays", zone.windTurbulence, 1e6f);
            t.Exact("a negative pulse magnitude stays", zone.windPulseMagnitude, -0.25f);
            t.Exact("a fast pulse stays", zone.windPulseFrequency, 40f);
            zone.mode = WindZoneMode.Spherical;
            t.Equal("spherical", zone.mode, WindZoneMode.Spherical);

            // Every mode but the directional one blows outwards from the zone's centre.
            zone.radius = 20f;
            zone.windMain = 1f;
            zone.windTurbulence = 0f;
            zone.windPulseMagnitude = 0f;
            Vector3 east = new Vector3(5f, 0f, 0f);
            Vector4 spherical = CameraProbe.WindOn(zone, east, 0f);
            zone.mode = (WindZoneMode)7;
            Vector4 seventh = CameraProbe.WindOn(zone, east, 0f);
            t.True("a spherical zone pushes away from its centre", spherical.x > 0f && spherical.z == 0f);
            t.Exact("mode 7 blows as a spherical zone", seventh, spherical);
            zone.mode = WindZoneMode.Directional;
            Vector4 directional = CameraProbe.WindOn(zone, east, 0f);
            t.True("a directional zone blows along its forward", directional.z > 0f && directional.x == 0f);

            TamsoEngine.Object.DestroyImmediate(zone);
            t.Raises<NullReferenceException>("a destroyed zone's radius", "", () => { float radius = zone.radius; });
            t.Raises<NullReferenceException>("setting its mode", "", () => zone.mode = WindZoneMode.Directional);
            TamsoEngine.Object.Destroy(owner);
            yield return null;
        }
    }
}
