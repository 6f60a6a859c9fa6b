#pragma once

#include "Runtime/Math/FiniteValues.h"

// The values a script hands to internal calls marked [finite] (Tools/BindingGenerator) are checked
// with IsFinite: a number that is not finite, or a value struct holding one, is refused with an
// error naming the member and the call does nothing. Engines below take them for distances, rates
// and weights that NaN and infinity turn into hangs and aborts.

// Logs "<member>: a value that is not a finite number is refused".
void ReportNonFiniteScriptValue(const char* member);
