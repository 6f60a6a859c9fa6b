#pragma once

// The number of processors this process may run on (its affinity set); at least 1.
int GetProcessorCount();
