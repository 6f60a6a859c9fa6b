#pragma once

// Supplies every engine class built so far to the engine class list: first an empty stand-in for
// each global manager whose subsystem is not built yet (so that "mainData" can hold and the
// player can create every global manager), then the classes' own implementations, which replace
// the stand-ins as their subsystems arrive; and the built-in modules' registrations, whose class
// lists the class registration records. Runs before RegisterAllClasses.
void SupplyEngineClassImplementations();
