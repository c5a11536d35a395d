/*
 * Passes when the drawn integer is below the rate: 30 passes on 0 to 29, and 0.5 passes on 0
 * alone.
 */
#include "game/framework/rate_util.h"

#include "engine/core/random.h"

namespace Util {

bool RateUtil::ShouldAction(float rate) { return static_cast<float>(engine::Random::Range(0, 100)) < rate; }

}  // namespace Util
