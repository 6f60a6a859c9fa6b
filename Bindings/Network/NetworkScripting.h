#pragma once

// The networking's scripting side: remote procedure call arguments and their dispatch,
// OnSerializeNetworkView and OnNetworkInstantiate. The player installs it with the scripting.
void InstallNetworkScripting();
