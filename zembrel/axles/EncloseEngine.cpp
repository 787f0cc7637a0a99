/*
 * Turns the bounds of each enabled axis into a centre and a half-length and sends them on,
 * together with a switch value that hides the shape when an interval is empty. Results leave
 * through the inherited checking writers, so a change within their tolerance does not reach the
 * connected fields.
 */
#include "EncloseEngine.h"

SO_ENGINE_SOURCE(EncloseEngine);

void
EncloseEngine::initClass()
{
    if (getClassTypeId() != SoType::badType())
        return;
    SO_ENGINE_INIT_CLASS(EncloseEngine, CheckingEngine, "CheckingEngine");
}

EncloseEngine::EncloseEngine()
{
    SO_ENGINE_CONSTRUCTOR(EncloseEngine);
    isBuiltIn = TRUE;

    SO_ENGINE_ADD_INPUT(xMin, (-1.0f));
    SO_ENGINE_ADD_INPUT(xMax, (1.0f));
    SO_ENGINE_ADD_INPUT(yMin, (-1.0f));
    SO_ENGINE_ADD_INPUT(yMax, (1.0f));
    SO_ENGINE_ADD_INPUT(zMin, (-1.0f));
    SO_ENGINE_ADD_INPUT(zMax, (1.0f));
    SO_ENGINE_ADD_INPUT(xEnabled, (TRUE));
    SO_ENGINE_ADD_INPUT(yEnabled, (TRUE));
    SO_ENGINE_ADD_INPUT(zEnabled, (TRUE));
    SO_ENGINE_ADD_INPUT(relativeToMax, (FALSE));
    SO_ENGINE_ADD_INPUT(relativeToMin, (FALSE));

    SO_ENGINE_ADD_OUTPUT(translation, SoSFVec3f);
    SO_ENGINE_ADD_OUTPUT(scaleFactor, SoSFVec3f);
    SO_ENGINE_ADD_OUTPUT(switcher, SoSFInt32);
}

EncloseEngine::~EncloseEngine()
{
}

void
EncloseEngine::evaluate()
{
    SbVec3f t(0, 0, 0);
    SbVec3f s(1, 1, 1);
    SbBool ok = TRUE;

    const SoSFBool* enabled[3] = {&xEnabled, &yEnabled, &zEnabled};
    const SoSFFloat* mins[3] = {&xMin, &yMin, &zMin};
    const SoSFFloat* maxs[3] = {&xMax, &yMax, &zMax};
    const SbBool fromMin = relativeToMin.getValue();
    const SbBool fromMax = relativeToMax.getValue();

    for (int axis = 0; axis < 3; axis++) {
        if (!enabled[axis]->getValue())
            continue;
        const float lo = mins[axis]->getValue();
        const float hi = maxs[axis]->getValue();
        // For 2..6 the centre is 4 and the scale 2. Measured from the minimum the translation
        // becomes 2, from the maximum -2; with both flags set the minimum wins.
        float ta = (lo + hi) * 0.5f;
        if (fromMin)
            ta -= lo;
        else if (fromMax)
            ta -= hi;
        t[axis] = ta;
        s[axis] = (hi - lo) * 0.5f;
        // Written so that a NaN bound also counts as an empty interval.
        if (!(hi > lo))
            ok = FALSE;
    }
    for (int axis = 0; axis < 3; axis++) {
        // Bounds that coincide give a half-length of 0, which would make the transform singular.
        // The switch value is unaffected, as ok was settled from the bounds themselves.
        if (s[axis] == 0.0f)
            s[axis] = 1.0f;
    }

    sendOutVec3f(translation, t);
    sendOutVec3f(scaleFactor, s);
    // One empty interval on an enabled axis is enough to hide everything.
    sendOutLong(switcher, ok ? allChildren : noChild);
}
