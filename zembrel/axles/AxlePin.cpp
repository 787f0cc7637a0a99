/*
 * Builds a one-axis dragger that adds a pick style and an inert look to the toolkit's parts. The
 * constructor extends the catalog, creates the parts, replaces their defaults from resources and
 * only then makes connections, since each step needs the one before. Permission to drag is read
 * from the pick style by isDraggable, while setDraggable hands that node and the translator's
 * switch to a shared helper.
 */
#include "AxlePin.h"

#include "AxleDraggerSupport.h"

#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>

using namespace AxleDraggerSupport;

SO_KIT_SOURCE(AxlePin);

void
AxlePin::initClass()
{
    // A type can be registered only once, so later calls return here.
    if (getClassTypeId() != SoType::badType())
        return;
    SO_KIT_INIT_CLASS(AxlePin, SoTranslate1Dragger, "Translate1Dragger");
}

AxlePin::AxlePin()
{
    SO_KIT_CONSTRUCTOR(AxlePin);
    isBuiltIn = TRUE;

    // Placed before translatorSwitch, the pick style is traversed first and so applies to the
    // translator geometry.
    SO_KIT_ADD_CATALOG_ENTRY(pickStyle, SoPickStyle, FALSE, geomSeparator, translatorSwitch, FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(translatorInert, SoSeparator, TRUE, translatorSwitch, "", TRUE);

    SO_KIT_INIT_INSTANCE();

    stopNotifyingOnAllParts(this);
    setResources();
    setUpConnections(TRUE, TRUE);
}

AxlePin::~AxlePin()
{
}

void
AxlePin::setResources()
{
    static const char* const table[][2] = {
        {"translator", "axlePinTranslator"},
        {"translatorActive", "axlePinTranslatorActive"},
        {"translatorInert", "axlePinTranslatorInert"},
        {"feedback", "axlePinFeedback"},
        {"feedbackActive", "axlePinFeedbackActive"},
    };
    for (const auto& entry : table) {
        // A part whose resource gives no node keeps the default it already had.
        if (SoNode* node = resource(entry[1]))
            setAnyPartAsDefault(entry[0], node, TRUE, TRUE);
    }
}

SbBool
AxlePin::setUpConnections(SbBool onOff, SbBool doItAlways)
{
    return inherited::setUpConnections(onOff, doItAlways);
}

bool
AxlePin::isDraggable()
{
    // The CHECK macro does not build a missing part, so asking leaves the kit unchanged.
    return allowsDragging(SO_CHECK_ANY_PART(this, "pickStyle", SoPickStyle));
}

void
AxlePin::setDraggable(bool flag)
{
    AxleDraggerSupport::setDraggable(SO_GET_ANY_PART(this, "pickStyle", SoPickStyle),
                                     SO_GET_ANY_PART(this, "translatorSwitch", SoSwitch), nullptr,
                                     flag);
}

void
AxlePin::setDefaultOnNonWritingFields()
{
    pickStyle.setDefault(TRUE);
    inherited::setDefaultOnNonWritingFields();
}
