#ifndef ZEMBREL_AXLE_FOLLOW_ENGINE_H
#define ZEMBREL_AXLE_FOLLOW_ENGINE_H

// AxleFollowEngine: carries a leading axle's position in the plane to a
// follower, which keeps its own depth.
//
//   input   leaderOrigin       SoSFVec3f (0, 0, 0)
//   output  newFollowerOrigin  SoSFVec3f: (leader x, leader y, follower z)
//
// It writes only when a connected field's x or y differs from the
// leader's (exactly: a follower sits on its leader's pivot).

#include "CheckingEngine.h"

#include <Inventor/fields/SoSFVec3f.h>

class AxleFollowEngine : public CheckingEngine {
    typedef CheckingEngine inherited;
    SO_ENGINE_HEADER(AxleFollowEngine);

  public:
    static void initClass();
    AxleFollowEngine();

    SoSFVec3f leaderOrigin;
    SoEngineOutput newFollowerOrigin;  // SoSFVec3f

  protected:
    virtual ~AxleFollowEngine();

  private:
    virtual void evaluate();
};

#endif
