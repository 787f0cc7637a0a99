#ifndef ZEMBREL_LINK_SHAPE_OUTPUTS_H
#define ZEMBREL_LINK_SHAPE_OUTPUTS_H

// Sends the five values that draw a single-bodied link (its angle, its
// end-point offset and its three scales) through the change-only writers.
// An engine without an angle output of its own passes null for it.

#include "LinkGeometry.h"

class SoEngineOutput;

void sendLinkShape(const LinkGeometry::LinkShape& shape, SoEngineOutput* angle,
                   SoEngineOutput& endPointOffset, SoEngineOutput& oneDScale,
                   SoEngineOutput& twoDScale, SoEngineOutput& threeDScale);

#endif
