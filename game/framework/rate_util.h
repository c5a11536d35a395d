#pragma once
// The percent roll: a uniform integer 0..99 from the shared random source, passing when below rate.
namespace Util {

class RateUtil {
public:
    RateUtil() = delete;
    // 0 or less never passes, 100 or more always passes.
    static bool ShouldAction(float rate);
};

}  // namespace Util
