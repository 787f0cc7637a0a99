#include "Logo.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoBaseColor.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoSeparator.h>

#include <GL/gl.h>
#include <cstring>

namespace {
// A box in three-quarter view with a ray through it: a camera's-eye sketch
// of a scene graph's first object, above the text.
const char logoScene[] =
    "#Inventor V2.1 ascii\n"
    "Separator {\n"
    "  OrthographicCamera { viewportMapping LEAVE_ALONE position 0 0 1\n"
    "                       height 4 nearDistance 0.5 farDistance 1.5 }\n"
    "  LightModel { model BASE_COLOR }\n"
    "  BaseColor { rgb 1 1 1 }\n"
    "  DrawStyle { lineWidth 1 }\n"
    "  Font { name \"Helvetica\" size 10 }\n"
    "  Separator {\n"
    "    Translation { translation -1.9 -1.85 0 }\n"
    "    Text2 { string \"Open Inventor\" justification LEFT }\n"
    "  }\n"
    "  Separator {\n"
    "    Coordinate3 { point [\n"
    // front face
    "      -0.9 -0.9 0,  0.5 -0.9 0,  0.5 0.5 0,  -0.9 0.5 0,  -0.9 -0.9 0,\n"
    // back face, offset up and right
    "      -0.3 -0.3 0,  1.1 -0.3 0,  1.1 1.1 0,  -0.3 1.1 0,  -0.3 -0.3 0,\n"
    // the four receding edges
    "      0.5 -0.9 0,  1.1 -0.3 0,\n"
    "      0.5 0.5 0,  1.1 1.1 0,\n"
    "      -0.9 0.5 0,  -0.3 1.1 0,\n"
    // a ray from the eye through the box
    "      -1.8 1.7 0,  -0.6 0.2 0,  0.2 -0.8 0,\n"
    // the eye
    "      -1.95 1.55 0,  -1.8 1.85 0,  -1.65 1.55 0,  -1.95 1.55 0,\n"
    // ground line
    "      -1.7 -1.2 0,  1.7 -1.2 0\n"
    "    ] }\n"
    "    LineSet { numVertices [ 5, 5, 2, 2, 2, 3, 4, 2 ] }\n"
    "  }\n"
    "}\n";
} // namespace

SoSeparator*
Logo::readScene(const SbColor& lineColour)
{
    SoInput in;
    in.setBuffer(logoScene, std::strlen(logoScene));
    SoSeparator* root = SoDB::readAll(&in);
    if (root == NULL)
        return NULL;
    root->ref();
    {
        SoSearchAction search;
        search.setType(SoBaseColor::getClassTypeId());
        search.apply(root);
        if (search.getPath() != NULL)
            ((SoBaseColor*)search.getPath()->getTail())->rgb.setValue(lineColour);
    }   // the search's path lets go of the scene here

    // readAll wraps the top-level separator in one of its own.
    SoSeparator* logo = root;
    if (root->getNumChildren() == 1 && root->getChild(0)->isOfType(SoSeparator::getClassTypeId()))
        logo = (SoSeparator*)root->getChild(0);
    logo->ref();
    root->unref();
    logo->unrefNoDelete();
    return logo;
}

void
Logo::viewportCB(void*, SoAction* action)
{
    if (action->isOfType(SoGLRenderAction::getClassTypeId()))
        glViewport(0, 0, size, size);
}

SoSeparator*
Logo::makeOverlay(const SbColor& lineColour)
{
    SoSeparator* logo = readScene(lineColour);
    if (logo == NULL)
        return NULL;
    SoCallback* corner = new SoCallback;
    corner->setCallback(viewportCB);
    logo->insertChild(corner, 0);
    return logo;
}
