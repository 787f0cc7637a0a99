/*
 * Builds the scene graph of the shots once and afterwards changes only fields, group membership
 * and a switch. show() empties the shots group and hangs back the separators of the shots in the
 * given state, after setting their place and turn. The muzzle marker is independent of that and
 * stays until hideMuzzle(). All shots and the marker share one shape, and the object holds its own
 * references to the root, the shape and every shot separator.
 */
#include "ShotNodes.h"

#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoRotationXYZ.h>
#include <Inventor/nodes/SoScale.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTranslation.h>

#include <cmath>

static SoMaterial*
shotMaterial()
{
    SoMaterial* material = new SoMaterial;
    material->diffuseColor.setValue(1, 0.4f, 0);
    return material;
}

static SoRotationXYZ*
aboutY()
{
    SoRotationXYZ* rotation = new SoRotationXYZ;
    rotation->axis = SoRotationXYZ::Y;
    return rotation;
}

ShotNodes::ShotNodes()
{
    shotShape = new SoGroup;
    shotShape->ref();
    SoShapeHints* hints = new SoShapeHints;
    hints->vertexOrdering = SoShapeHints::COUNTERCLOCKWISE;
    hints->shapeType = SoShapeHints::SOLID;
    shotShape->addChild(hints);
    SoComplexity* complexity = new SoComplexity;
    complexity->value = 0.2f;
    shotShape->addChild(complexity);
    SoScale* scale = new SoScale;
    scale->scaleFactor.setValue(1, 1, 10);
    shotShape->addChild(scale);
    SoSphere* sphere = new SoSphere;
    sphere->radius = 0.2f;
    shotShape->addChild(sphere);

    root = new SoSeparator;
    root->ref();
    SoDirectionalLight* light = new SoDirectionalLight;
    light->direction.setValue(0, -1, 0);
    root->addChild(light);
    SoLightModel* model = new SoLightModel;
    model->model = SoLightModel::PHONG;
    root->addChild(model);
    root->addChild(shotMaterial());

    shotsGroup = new SoSeparator;
    shotsGroup->setName("shots");
    root->addChild(shotsGroup);

    for (int p = 0; p < 2; p++)
        for (int j = 0; j < maxShotsInFlight; j++) {
            shot[p][j] = new SoSeparator;
            // This reference keeps the separator alive while it is out of the group; without it
            // clear() would drop the last one and Inventor would delete the node.
            shot[p][j]->ref();
            shotTranslation[p][j] = new SoTranslation;
            shot[p][j]->addChild(shotTranslation[p][j]);
            shotRotation[p][j] = aboutY();
            shot[p][j]->addChild(shotRotation[p][j]);
            shot[p][j]->addChild(shotShape);
        }

    SoSeparator* muzzle = new SoSeparator;
    muzzle->addChild(shotMaterial());
    firedShotLoc = new SoTranslation;
    firedShotLoc->setName("firedShotLoc");
    muzzle->addChild(firedShotLoc);
    firedShotRot = aboutY();
    firedShotRot->setName("firedShotRot");
    muzzle->addChild(firedShotRot);
    firedShotSwitch = new SoSwitch;
    firedShotSwitch->whichChild = SO_SWITCH_NONE;
    firedShotSwitch->addChild(shotShape);
    muzzle->addChild(firedShotSwitch);
    root->addChild(muzzle);
}

ShotNodes::~ShotNodes()
{
    // Gives back only the references taken in the constructor, so a scene that still holds the
    // root keeps its nodes.
    for (int p = 0; p < 2; p++)
        for (int j = 0; j < maxShotsInFlight; j++)
            shot[p][j]->unref();
    root->unref();
    shotShape->unref();
}

void
ShotNodes::show(const RenderState& state)
{
    clear();
    for (int p = 0; p < 2; p++) {
        int n = state.numShots[p];
        // Bounded by the slots as well as the count, so a larger count shows just the first
        // maxShotsInFlight shots.
        for (int j = 0; j < n && j < maxShotsInFlight; j++) {
            const SbVec2f& at = state.shotPosition[p][j];
            const SbVec2f& heading = state.shotDirection[p][j];
            // Rink y runs along scene -z: a shot at (3, 5) is placed at (3, 2, -5).
            shotTranslation[p][j]->translation.setValue(at[0], shotHeight, -at[1]);
            shotRotation[p][j]->angle = headingOf(heading);
            shotsGroup->addChild(shot[p][j]);
        }
    }
}

float
ShotNodes::headingOf(const SbVec2f& direction)
{
    if (direction[0] == 0 && direction[1] == 0)
        return 0;
    // Opposite directions give the same angle, (1, 1) and (-1, -1) both -45 degrees, which suits
    // the spindle because its ends are alike. With no y part the division gives an infinity, which
    // atan turns into a quarter turn.
    return std::atan(direction[0] / -direction[1]);
}

void
ShotNodes::clear()
{
    shotsGroup->removeAllChildren();
}

int
ShotNodes::numShown() const
{
    return shotsGroup->getNumChildren();
}

void
ShotNodes::showMuzzle(const SbVec3f& position, float angle)
{
    firedShotLoc->translation.setValue(position);
    firedShotRot->angle = angle;
    firedShotSwitch->whichChild = 0;
}

void
ShotNodes::hideMuzzle()
{
    // Writing a field notifies the scene even when the value stays the same, so the test saves
    // needless redraws.
    if (firedShotSwitch->whichChild.getValue() != SO_SWITCH_NONE)
        firedShotSwitch->whichChild = SO_SWITCH_NONE;
}

bool
ShotNodes::isMuzzleShown() const
{
    return firedShotSwitch->whichChild.getValue() == 0;
}
