#ifndef INV_LOGO_H
#define INV_LOGO_H

// The small "Open Inventor" logo that the programs show in the lower-left
// corner of their main window.
//
// Scene (read from a description built into the program):
//
//   SoSeparator
//     SoOrthographicCamera  LEAVE_ALONE, position 0 0 1, height 4,
//                           near 0.5, far 1.5
//     SoLightModel          BASE_COLOR
//     SoBaseColor           the line colour
//     SoDrawStyle           lineWidth 1
//     SoFont                size 10
//     SoSeparator           the text: SoTranslation, SoText2 LEFT
//     SoSeparator           the drawing: SoCoordinate3, SoLineSet

#include <Inventor/SbColor.h>

class SoAction;
class SoSeparator;

class Logo {
  public:
    // The logo scene, unreferenced, with its lines and text in the given
    // colour; NULL only if the built-in description cannot be read.
    static SoSeparator* readScene(const SbColor& lineColour);

    // Callback for an SoCallback node put first in the logo: during GL
    // rendering it sets the viewport to the logo's square.
    static void viewportCB(void* data, SoAction* action);

    // readScene() with an SoCallback running viewportCB as its first child:
    // the logo drawn in its corner square, ready for an overlay.
    static SoSeparator* makeOverlay(const SbColor& lineColour);

    // Side of the square, in pixels, at the window's lower-left corner.
    static const int size = 80;
};

#endif
