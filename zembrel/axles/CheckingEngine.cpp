/*
 * Passes engine results on to connected fields only when they have changed. Each typed writer
 * brings its value into the field's form, chooses a comparison and calls the sendOut template,
 * which decides and writes. The forceWrites flag is static, so it switches the comparison off for
 * all engines at once.
 */
#include "CheckingEngine.h"

#include <Inventor/fields/SoSFBool.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFInt32.h>
#include <Inventor/fields/SoSFRotation.h>
#include <Inventor/fields/SoSFVec2f.h>
#include <Inventor/fields/SoSFVec3f.h>

#include <cmath>

SO_ENGINE_ABSTRACT_SOURCE(CheckingEngine);

SbBool CheckingEngine::forceWrites = FALSE;

void
CheckingEngine::initClass()
{
    if (getClassTypeId() != SoType::badType())
        return;
    SO_ENGINE_INIT_ABSTRACT_CLASS(CheckingEngine, SoEngine, "Engine");
}

CheckingEngine::CheckingEngine()
{
    SO_ENGINE_CONSTRUCTOR(CheckingEngine);
    isBuiltIn = TRUE;
}

CheckingEngine::~CheckingEngine()
{
}

void
CheckingEngine::setForceWrites(SbBool force)
{
    forceWrites = force;
}

SbBool
CheckingEngine::isForcingWrites()
{
    return forceWrites;
}

namespace {

// The shared steps of every writer: compare the connected fields in order
// with `same`, and at the first that differs write the value into all of
// them, as the toolkit's output macro does.  A field of another type than
// expected (which a converter would normally hide) counts as changed.
template <class Field, class Value, class Same>
void
sendOut(SoEngineOutput& out, const Value& value, Same same, SbBool force)
{
    const int n = out.getNumConnections();
    if (n == 0)
        return;
    // Forcing skips the loop, and with it the evaluation that getValue() could start.
    SbBool changed = force;
    for (int i = 0; i < n && !changed; i++) {
        SoField* f = out[i];
        if (!f->isOfType(Field::getClassTypeId())) {
            changed = TRUE;
            break;
        }
        // getValue() evaluates a field that is marked as needing it.
        if (!same(static_cast<Field*>(f)->getValue(), value))
            changed = TRUE;
    }
    // A disabled output gets no write, even a forced one.
    if (!changed || !out.isEnabled())
        return;
    // Fields of another type are passed over here although they count as changed above. One such
    // connection therefore makes every call write to the matching fields.
    for (int i = 0; i < n; i++) {
        SoField* f = out[i];
        if (f->isOfType(Field::getClassTypeId()) && !f->isReadOnly())
            static_cast<Field*>(f)->setValue(value);
    }
}

} // namespace

void
CheckingEngine::sendOutBool(SoEngineOutput& out, SbBool value)
{
    // Any nonzero value becomes TRUE, so 2 is stored as 1.
    const SbBool v = value ? TRUE : FALSE;
    sendOut<SoSFBool>(out, v,
                      [](SbBool a, SbBool b) { return (a ? 1 : 0) == (b ? 1 : 0); },
                      forceWrites);
}

void
CheckingEngine::sendOutLong(SoEngineOutput& out, long value)
{
    // Narrowed before the comparison, so that the value compared is the value written.
    const int32_t v = static_cast<int32_t>(value);
    sendOut<SoSFInt32>(out, v, [](int32_t a, int32_t b) { return a == b; },
                       forceWrites);
}

void
CheckingEngine::sendOutFloat(SoEngineOutput& out, float value)
{
    // The comparison is with what the field holds, not with the last result, so small steps add
    // up: from 1.0, a result of 1.0008 is held back and 1.0016 is sent. A NaN fails the test and
    // is sent.
    sendOut<SoSFFloat>(out, value,
                       [](float a, float b) { return std::fabs(a - b) <= floatTolerance; },
                       forceWrites);
}

void
CheckingEngine::sendOutVec2f(SoEngineOutput& out, SbVec2f value)
{
    sendOut<SoSFVec2f>(out, value,
                       [](const SbVec2f& a, const SbVec2f& b) {
                           // The tolerance is a squared distance, about 0.032 in length: a shift
                           // of 0.03 gives 0.0009 and is held back, 0.04 gives 0.0016 and is sent.
                           return a.equals(b, vecTolerance);
                       },
                       forceWrites);
}

void
CheckingEngine::sendOutVec3f(SoEngineOutput& out, SbVec3f value)
{
    sendOut<SoSFVec3f>(out, value,
                       [](const SbVec3f& a, const SbVec3f& b) {
                           // The axes add up: 0.02 on each gives 0.0012 and is sent, though 0.02
                           // on one axis would not be.
                           return a.equals(b, vecTolerance);
                       },
                       forceWrites);
}

void
CheckingEngine::sendOutRotation(SoEngineOutput& out, SbRotation value)
{
    sendOut<SoSFRotation>(out, value,
                          [](const SbRotation& a, const SbRotation& b) {
                              // Compares quaternion components, so q and -q count as different
                              // although they turn alike.
                              return a.equals(b, vecTolerance);
                          },
                          forceWrites);
}
