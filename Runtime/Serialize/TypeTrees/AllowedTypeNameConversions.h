#pragma once

// Registers the type-name conversions that older type trees may need (old name, new name).
void RegisterAllowedTypeNameConversions();
