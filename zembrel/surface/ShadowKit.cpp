/*
 * Builds a switch holding a Shadow and then a separator with the light model, the material and the
 * caller's nodes, in that order, so the projection and the overrides are in force before those
 * nodes are traversed. The constructor aims the projection at the plane y = 0 and ends with
 * show(); after that, show() and hide() act on the switch alone.
 */
#include "ShadowKit.h"

#include <Inventor/fields/SoSFNode.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>

#include "Shadow.h"

#include "MechPiece.h"

SO_KIT_SOURCE(ShadowKit);

namespace {

const SbColor shadowColour(0.1f, 0.1f, 0.1f);

} // namespace

void
ShadowKit::initClass()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // The catalog entry for the shadow part needs Shadow's type, so that class is registered
    // before a kit can be constructed.
    Shadow::initClass();
    SO_KIT_INIT_CLASS(ShadowKit, SoBaseKit, "BaseKit");
}

ShadowKit::ShadowKit()
{
    SO_KIT_CONSTRUCTOR(ShadowKit);
    isBuiltIn = TRUE;

    SO_KIT_ADD_CATALOG_ENTRY(topSwitch, SoSwitch, FALSE, this, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(shadow, Shadow, FALSE, topSwitch, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(separator, SoSeparator, TRUE, topSwitch, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(lightModel, SoLightModel, FALSE, separator, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(material, SoMaterial, FALSE, separator, "", TRUE);
    SO_KIT_ADD_CATALOG_ABSTRACT_ENTRY(stuff, SoNode, SoGroup, FALSE, separator, "", TRUE);

    SO_KIT_INIT_INSTANCE();

    MechPiece::makeNodeFieldStopNotifying(topSwitch);
    MechPiece::makeNodeFieldStopNotifying(shadow);
    MechPiece::makeNodeFieldStopNotifying(separator);
    MechPiece::makeNodeFieldStopNotifying(lightModel);
    MechPiece::makeNodeFieldStopNotifying(material);
    MechPiece::makeNodeFieldStopNotifying(stuff);

    Shadow *projector = SO_GET_ANY_PART(this, "shadow", Shadow);
    projector->direction.setValue(-1.0f, -1.0f, -1.0f);
    projector->projectionPlane.setValue(SbPlane(SbVec3f(0.0f, 1.0f, 0.0f), 0.0f));

    SoMaterial *dark = SO_GET_ANY_PART(this, "material", SoMaterial);
    dark->diffuseColor.setValue(shadowColour);
    dark->transparency.setValue(0.0f);
    // Without the override flag, a material inside stuff would replace this one and bring its own
    // colours into the shadow.
    dark->setOverride(TRUE);

    SoLightModel *unlit = SO_GET_ANY_PART(this, "lightModel", SoLightModel);
    unlit->model = SoLightModel::BASE_COLOR;
    unlit->setOverride(TRUE);

    // A new SoSwitch selects no child, so without this call the kit would draw nothing.
    show();
}

ShadowKit::~ShadowKit()
{
}

void
ShadowKit::setDefaultOnNonWritingFields()
{
    // Runs first so that the flags set below have the last word.
    inherited::setDefaultOnNonWritingFields();
    topSwitch.setDefault(TRUE);
    separator.setDefault(TRUE);
    lightModel.setDefault(TRUE);
    material.setDefault(TRUE);
}

bool
ShadowKit::isShown()
{
    SoSwitch *sw = SO_CHECK_ANY_PART(this, "topSwitch", SoSwitch);
    return sw && sw->whichChild.getValue() == SO_SWITCH_ALL;
}

void
ShadowKit::show()
{
    SoSwitch *sw = SO_GET_ANY_PART(this, "topSwitch", SoSwitch);
    if (sw->whichChild.getValue() != SO_SWITCH_ALL)
        sw->whichChild = SO_SWITCH_ALL;
}

void
ShadowKit::hide()
{
    // A missing switch draws nothing, so it is left missing here; show() has to create it.
    SoSwitch *sw = SO_CHECK_ANY_PART(this, "topSwitch", SoSwitch);
    if (sw && sw->whichChild.getValue() != SO_SWITCH_NONE)
        sw->whichChild = SO_SWITCH_NONE;
}
