/*
 * Builds the fuzz target that hands each input to ReadStoreSettings.
 */
#include "fuzz/fuzz_main.h"

FUZZ_TARGET(ReadStoreSettings)
