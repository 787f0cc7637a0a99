#ifndef RINKDUEL_SHOTNODES_H
#define RINKDUEL_SHOTNODES_H

// The shots in flight and the muzzle marker, drawn by the player's
// program.  Every node is made once and reused: a frame only changes
// fields and which of the fourteen shot separators hang in the group.
//
//   SoSeparator (getRoot)
//     SoDirectionalLight      straight down
//     SoLightModel            PHONG
//     SoMaterial              orange
//     SoSeparator "shots"     (shotsGroup) the shots shown, each
//       SoSeparator             for player p, slot j (0..6):
//         SoTranslation           where the shot is, 2 above the ice
//         SoRotationXYZ (Y)       its heading
//         SoGroup                 the shared shot shape
//     SoSeparator             the muzzle marker
//       SoMaterial              orange
//       SoTranslation "firedShotLoc"
//       SoRotationXYZ "firedShotRot" (Y)
//       SoSwitch                (firedShotSwitch) the shot shape, shown
//                               for the frame after a shot is fired
//
// The shot shape: shape hints (counter-clockwise, solid), complexity 0.2,
// scale (1, 1, 10) and a sphere of radius 0.2, a spindle 4 long along z.

#include "Msg.h"

#include <Inventor/SbLinear.h>

class RenderState;
class SoGroup;
class SoRotationXYZ;
class SoSeparator;
class SoSwitch;
class SoTranslation;

class ShotNodes {
  public:
    ShotNodes();
    ~ShotNodes();

    ShotNodes(const ShotNodes&) = delete;
    ShotNodes& operator=(const ShotNodes&) = delete;

    SoSeparator* getRoot() const { return root; }

    // Shows the shots of a state (only the counted ones of each player):
    // position (x, 2, -y), heading atan(dx / -dy).
    void show(const RenderState& state);
    // Shows no shot.
    void clear();
    // Shots in the group now.
    int numShown() const;

    // The marker at a scene position with a heading, or none.
    void showMuzzle(const SbVec3f& position, float angle);
    void hideMuzzle();
    bool isMuzzleShown() const;

    // The turn about the vertical axis that points a gun or a shot along
    // a rink direction: atan(x / -y), the one-argument arctangent, so that
    // shapes built along -z for the forward half of the rink need no more;
    // 0 for no direction at all.
    static float headingOf(const SbVec2f& direction);

    // The height of the shots above the ice.
    static constexpr float shotHeight = 2.0f;

  private:
    SoSeparator* root;
    SoSeparator* shotsGroup;
    SoGroup* shotShape;
    SoSeparator* shot[2][maxShotsInFlight];
    SoTranslation* shotTranslation[2][maxShotsInFlight];
    SoRotationXYZ* shotRotation[2][maxShotsInFlight];
    SoTranslation* firedShotLoc;
    SoRotationXYZ* firedShotRot;
    SoSwitch* firedShotSwitch;
};

#endif
