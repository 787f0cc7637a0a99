#ifndef ZEMBREL_SIMPLE_LINK_H
#define ZEMBREL_SIMPLE_LINK_H

// Base of every single-bodied link: a fixed scaffold that draws the link
// from its origin, its direction angle about +z and its length L.  The
// subclass's engine drives the rotator, the end-point translator and the
// three scalers; the geometry under the six public parts comes from named
// resources that each subclass chooses.
//
//   topSeparator
//   +-- geomSeparator
//   +-- appearance                      (LinkBase)
//   +-- originTranslator                SoTranslation   = origin
//   +-- originTranslateGeom      public SoSeparator     at the origin
//   +-- angleRotator                    SoRotationXYZ   about Z by the angle
//   +-- angleRotateGeom          public SoSeparator     +x along the link
//   +-- endPointTranslateSeparator      SoSeparator
//   |   +-- endPointTranslator          SoTranslation   (L, 0, 0)
//   |   +-- endPointTranslateGeom public SoNode         at the far end
//   +-- oneDScaleSeparator              SoSeparator
//   |   +-- oneDScaler                  SoScale         (L, 1, 1)
//   |   +-- oneDScaleGeom        public SoNode         spans x 0..1
//   +-- twoDScaleSeparator              SoSeparator
//   |   +-- twoDScaler                  SoScale         (L, L, 1)
//   |   +-- twoDScaleGeom        public SoNode         radius 1 in xy
//   +-- threeDScaleSeparator            SoSeparator
//       +-- threeDScaler                SoScale         (L, L, L)
//       +-- threeDScaleGeom      public SoNode         unit size
//
// The driven transform nodes do not notify, so the four separators above
// them neither cache nor cull.

#include "LinkBase.h"

class SimpleLink : public LinkBase {
    typedef LinkBase inherited;
    SO_KIT_HEADER(SimpleLink);
    SO_KIT_CATALOG_ENTRY_HEADER(originTranslator);
    SO_KIT_CATALOG_ENTRY_HEADER(originTranslateGeom);
    SO_KIT_CATALOG_ENTRY_HEADER(angleRotator);
    SO_KIT_CATALOG_ENTRY_HEADER(angleRotateGeom);
    SO_KIT_CATALOG_ENTRY_HEADER(endPointTranslateSeparator);
    SO_KIT_CATALOG_ENTRY_HEADER(endPointTranslator);
    SO_KIT_CATALOG_ENTRY_HEADER(endPointTranslateGeom);
    SO_KIT_CATALOG_ENTRY_HEADER(oneDScaleSeparator);
    SO_KIT_CATALOG_ENTRY_HEADER(oneDScaler);
    SO_KIT_CATALOG_ENTRY_HEADER(oneDScaleGeom);
    SO_KIT_CATALOG_ENTRY_HEADER(twoDScaleSeparator);
    SO_KIT_CATALOG_ENTRY_HEADER(twoDScaler);
    SO_KIT_CATALOG_ENTRY_HEADER(twoDScaleGeom);
    SO_KIT_CATALOG_ENTRY_HEADER(threeDScaleSeparator);
    SO_KIT_CATALOG_ENTRY_HEADER(threeDScaler);
    SO_KIT_CATALOG_ENTRY_HEADER(threeDScaleGeom);

  public:
    static void initClass();
    SimpleLink();

    virtual SbBool setUpConnections(SbBool onOff, SbBool doItAlways = FALSE) override;
    virtual int undoConnections(int) override;
    virtual void setZPlane(float z) override;

    virtual void setDefaultOnNonWritingFields() override;

  protected:
    virtual ~SimpleLink() override;

    // Sets the six geometry parts and the material from the resources
    // <prefix>OriginTranslateGeom, ..., <prefix>Material.
    void setGeometryFromResources(const char* prefix);

    // Connects the rotator, the end-point translator and the three scalers
    // from an engine's link shape outputs (angle may be null), and takes
    // those connections down again.
    void connectShape(SoEngineOutput* angle, SoEngineOutput* endPointOffset,
                      SoEngineOutput* oneDScale, SoEngineOutput* twoDScale,
                      SoEngineOutput* threeDScale);
    void disconnectShape(SbBool withAngle = TRUE);
};

#endif
