#pragma once

#include "core/utils/config_store.h"

// Start-up load: the stored configuration repaired; the fallback when the store is unusable.
Config load_enhanced_configuration();
// True once the store took the save request; false when the store could not be reached.
bool save_enhanced_configuration(const Config &config);
// Repairs out-of-range values in place and returns the same dictionary.
Config &validate_and_fix_config(Config &config);
Config get_fallback_config();
