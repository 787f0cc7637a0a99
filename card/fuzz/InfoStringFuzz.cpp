// Info strings from scene files, as the card reads them: any bytes at all,
// one string per input, into a fresh group.

#include "card.h"
#include "fuzz/FuzzCheck.h"

#include <Inventor/SoDB.h>
#include <Inventor/nodes/SoGroup.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = false;
    if (!ready) {
        SoDB::init();
        // The card's complaints are not what is being tested here.
        std::freopen("/dev/null", "w", stderr);
        ready = true;
    }
    // A string in a scene file ends at its first zero byte.
    std::string text((const char*)data, size);
    text = text.c_str();

    SoGroup* group = new SoGroup;
    group->ref();
    ParseInfoString(text.c_str(), group);
    ParseInfoString(text.c_str(), NULL);
    group->unref();

    // Whatever was read, the counts stay within their tables.
    fuzzCheck(nSwirls >= 0 && nSwirls <= maxSwirls && nPoints <= maxFlakes);
    for (int i = 0; i < nSwirls; i++) {
        fuzzCheck(swirl[i]->getNumArms() <= Swirl::maxArms);
        for (int k = 0; k < 3; k++)
            fuzzCheck(std::isfinite(swirl[i]->getCentre()[k]));
        for (int a = 0; a < swirl[i]->getNumArms(); a++) {
            const Swirl::Arm& arm = swirl[i]->getArm(a);
            fuzzCheck(arm.axis >= 0 && arm.axis <= 2 && std::isfinite(arm.radius) &&
                      std::isfinite(arm.maxSpeed) && std::isfinite(arm.holdTime));
        }
    }
    // Numbers that are not finite never get in.
    fuzzCheck(std::isfinite(fallMin) && std::isfinite(fallRange) && std::isfinite(agitCoef));
    // Start over now and then, so that the first swirls get arms again.
    if (nSwirls == maxSwirls)
        ResetCard();
    return 0;
}
