#pragma once

// How the device reaches the internet, as scripts read it.
enum NetworkReachability : int
{
    kNotReachable = 0,
    kReachableViaCarrierDataNetwork = 1,
    kReachableViaLocalAreaNetwork = 2
};
