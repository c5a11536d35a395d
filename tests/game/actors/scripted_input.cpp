/*
 * Registers the scripted input as a component type, with no fields listed.
 */
#include "scripted_input.h"

#include "engine/reflect/registry.h"

namespace testing_support {
MIMIC_REGISTER(ScriptedInput) {}
}  // namespace testing_support
