/*
 * Builds the part tree shared by links with one body and moves it through field connections. The
 * origin field feeds the first translator here; a subclass hands its engine's outputs to
 * connectShape for the rotation, far end and scales, and picks its geometry through
 * setGeometryFromResources. The constructor makes only the connections of this class and its base,
 * since a virtual call there does not reach a subclass; each subclass constructor then connects
 * its own. connectionsSetUp, kept in step by setUpConnections and undoConnections, stops repeated
 * work.
 */
#include "SimpleLink.h"

#include <Inventor/SbString.h>
#include <Inventor/engines/SoEngineOutput.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoRotationXYZ.h>
#include <Inventor/nodes/SoScale.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTranslation.h>

SO_KIT_SOURCE(SimpleLink);

namespace {

// The scaffold's geometry parts and the suffix of their resource names.
const char* const kGeometryParts[][2] = {
    {"originTranslateGeom", "OriginTranslateGeom"},
    {"angleRotateGeom", "AngleRotateGeom"},
    {"endPointTranslateGeom", "EndPointTranslateGeom"},
    {"oneDScaleGeom", "OneDScaleGeom"},
    {"twoDScaleGeom", "TwoDScaleGeom"},
    {"threeDScaleGeom", "ThreeDScaleGeom"},
};

const char* const kUncachedSeparators[] = {
    "endPointTranslateSeparator", "oneDScaleSeparator", "twoDScaleSeparator",
    "threeDScaleSeparator"};

const char* const kQuietNodes[] = {"originTranslator", "angleRotator", "oneDScaler",
                                   "twoDScaler", "threeDScaler"};

}  // namespace

void
SimpleLink::initClass()
{
    // The test lets initClass be called more than once; the parent class must be registered before
    // this one.
    if (getClassTypeId() == SoType::badType())
        SO_KIT_INIT_CLASS(SimpleLink, LinkBase, "LinkBase");
}

SimpleLink::SimpleLink()
{
    SO_KIT_CONSTRUCTOR(SimpleLink);
    isBuiltIn = TRUE;

    // A TRUE third argument leaves a part null until it is asked for, and an empty right-sibling
    // name appends it after the earlier ones. The order matters, because a transform acts on what
    // follows it in topSeparator: originTranslateGeom is moved but not turned, while
    // angleRotateGeom is both.
    SO_KIT_ADD_CATALOG_ENTRY(originTranslator, SoTranslation, TRUE, topSeparator, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(originTranslateGeom, SoSeparator, TRUE, topSeparator, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(angleRotator, SoRotationXYZ, TRUE, topSeparator, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(angleRotateGeom, SoSeparator, TRUE, topSeparator, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(endPointTranslateSeparator, SoSeparator, TRUE, topSeparator, "",
                             FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(endPointTranslator, SoTranslation, TRUE,
                             endPointTranslateSeparator, "", FALSE);
    SO_KIT_ADD_CATALOG_ABSTRACT_ENTRY(endPointTranslateGeom, SoNode, SoCube, TRUE,
                                      endPointTranslateSeparator, "", TRUE);
    // A separator around each scaler keeps its scale from reaching the next geometry; with length
    // 5, twoDScaler would otherwise multiply oneDScaler's 5 and give 25 along x.
    SO_KIT_ADD_CATALOG_ENTRY(oneDScaleSeparator, SoSeparator, TRUE, topSeparator, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(oneDScaler, SoScale, TRUE, oneDScaleSeparator, "", FALSE);
    SO_KIT_ADD_CATALOG_ABSTRACT_ENTRY(oneDScaleGeom, SoNode, SoCube, TRUE, oneDScaleSeparator,
                                      "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(twoDScaleSeparator, SoSeparator, TRUE, topSeparator, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(twoDScaler, SoScale, TRUE, twoDScaleSeparator, "", FALSE);
    SO_KIT_ADD_CATALOG_ABSTRACT_ENTRY(twoDScaleGeom, SoNode, SoCube, TRUE, twoDScaleSeparator,
                                      "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(threeDScaleSeparator, SoSeparator, TRUE, topSeparator, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(threeDScaler, SoScale, TRUE, threeDScaleSeparator, "", FALSE);
    SO_KIT_ADD_CATALOG_ABSTRACT_ENTRY(threeDScaleGeom, SoNode, SoCube, TRUE,
                                      threeDScaleSeparator, "", TRUE);

    // The instance is built from the catalog, so the entries above must come first.
    SO_KIT_INIT_INSTANCE();
    createDefaultParts();

    SoSFNode* partFields[] = {&originTranslator, &originTranslateGeom, &angleRotator,
                              &angleRotateGeom, &endPointTranslateSeparator,
                              &endPointTranslator, &endPointTranslateGeom,
                              &oneDScaleSeparator, &oneDScaler, &oneDScaleGeom,
                              &twoDScaleSeparator, &twoDScaler, &twoDScaleGeom,
                              &threeDScaleSeparator, &threeDScaler, &threeDScaleGeom};
    for (SoSFNode* f : partFields)
        makeNodeFieldStopNotifying(*f);

    for (const char* name : kUncachedSeparators) {
        // Makes the separator if it is missing; the final FALSE lets the call reach a part that is
        // not public.
        SoSeparator* sep = static_cast<SoSeparator*>(getAnyPart(name, TRUE, FALSE, FALSE));
        // A cache or cull volume built at the old length would stay in use, because a scaler that
        // changes silently does not invalidate it.
        sep->renderCaching = SoSeparator::OFF;
        sep->boundingBoxCaching = SoSeparator::OFF;
        sep->renderCulling = SoSeparator::OFF;
        sep->pickCulling = SoSeparator::OFF;
    }

    setUpConnections(TRUE, TRUE);
}

SimpleLink::~SimpleLink()
{
}

SbBool
SimpleLink::setUpConnections(SbBool onOff, SbBool doItAlways)
{
    // For an unforced call the result is the state before the call: onOff when nothing changes,
    // otherwise its opposite.
    if (!doItAlways && connectionsSetUp == onOff)
        return onOff;
    if (!onOff)
        return undoConnections(FALSE);

    inherited::setUpConnections(TRUE, FALSE);

    SoTranslation* t =
        static_cast<SoTranslation*>(getAnyPart("originTranslator", TRUE, FALSE, FALSE));
    connectFromField(&origin, &t->translation);

    for (const char* name : kQuietNodes) {
        // Only looked up, not made, so a part that does not exist yet is passed over.
        SoNode* node = getAnyPart(name, FALSE, FALSE, FALSE);
        if (node)
            node->enableNotify(FALSE);
    }

    connectionsSetUp = TRUE;
    return FALSE;
}

int
SimpleLink::undoConnections(int)
{
    SoTranslation* t =
        static_cast<SoTranslation*>(getAnyPart("originTranslator", TRUE, FALSE, FALSE));
    disconnectField(t->translation, nullptr);

    inherited::undoConnections(FALSE);
    connectionsSetUp = FALSE;
    return TRUE;
}

void
SimpleLink::connectShape(SoEngineOutput* angle, SoEngineOutput* endPointOffset,
                         SoEngineOutput* oneDScale, SoEngineOutput* twoDScale,
                         SoEngineOutput* threeDScale)
{
    // A null angle leaves the rotator to the subclass; Wheel drives it straight from zRotation.
    if (angle) {
        SoRotationXYZ* r =
            static_cast<SoRotationXYZ*>(getAnyPart("angleRotator", TRUE, FALSE, FALSE));
        // SoRotationXYZ starts with its axis on X, so the first connection writes Z and later ones
        // leave the field alone.
        if (r->axis.getValue() != SoRotationXYZ::Z)
            r->axis = SoRotationXYZ::Z;
        connectFromEngine(angle, &r->angle);
    }
    SoTranslation* t =
        static_cast<SoTranslation*>(getAnyPart("endPointTranslator", TRUE, FALSE, FALSE));
    connectFromEngine(endPointOffset, &t->translation);
    SoScale* s1 = static_cast<SoScale*>(getAnyPart("oneDScaler", TRUE, FALSE, FALSE));
    connectFromEngine(oneDScale, &s1->scaleFactor);
    SoScale* s2 = static_cast<SoScale*>(getAnyPart("twoDScaler", TRUE, FALSE, FALSE));
    connectFromEngine(twoDScale, &s2->scaleFactor);
    SoScale* s3 = static_cast<SoScale*>(getAnyPart("threeDScaler", TRUE, FALSE, FALSE));
    connectFromEngine(threeDScale, &s3->scaleFactor);
}

void
SimpleLink::disconnectShape(SbBool withAngle)
{
    if (withAngle) {
        SoRotationXYZ* r =
            static_cast<SoRotationXYZ*>(getAnyPart("angleRotator", TRUE, FALSE, FALSE));
        disconnectField(r->angle, nullptr);
    }
    SoTranslation* t =
        static_cast<SoTranslation*>(getAnyPart("endPointTranslator", TRUE, FALSE, FALSE));
    disconnectField(t->translation, nullptr);
    const char* scalers[] = {"oneDScaler", "twoDScaler", "threeDScaler"};
    for (const char* name : scalers) {
        SoScale* s = static_cast<SoScale*>(getAnyPart(name, TRUE, FALSE, FALSE));
        disconnectField(s->scaleFactor, nullptr);
    }
}

void
SimpleLink::setGeometryFromResources(const char* prefix)
{
    for (const auto& part : kGeometryParts) {
        // For the prefix strut, the first pass puts strutOriginTranslateGeom into
        // originTranslateGeom.
        SbString resource(prefix);
        resource += part[1];
        setPartFromResource(part[0], resource.getString());
    }
    SbString material(prefix);
    material += "Material";
    setPartFromResource("appearance.material", material.getString());
}

void
SimpleLink::setZPlane(float z)
{
    inherited::setZPlane(z);

    SoTranslation* t =
        static_cast<SoTranslation*>(getAnyPart("originTranslator", TRUE, FALSE, FALSE));
    // The connection from origin normally brings the new z here; if the translator still holds
    // another z, the whole origin is copied.
    if (t->translation.getValue()[2] != z)
        t->translation = origin.getValue();
}

void
SimpleLink::setDefaultOnNonWritingFields()
{
    SoSFNode* internal[] = {&originTranslator,   &angleRotator,       &endPointTranslateSeparator,
                            &endPointTranslator, &oneDScaleSeparator, &twoDScaleSeparator,
                            &threeDScaleSeparator, &oneDScaler,       &twoDScaler,
                            &threeDScaler};
    // Fields marked default are not written to a file. These parts are made again on demand and
    // driven by connections, so saving them would only store derived values.
    for (SoSFNode* f : internal)
        f->setDefault(TRUE);
    inherited::setDefaultOnNonWritingFields();
}
