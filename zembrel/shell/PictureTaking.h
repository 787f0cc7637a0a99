#ifndef ZEMBREL_PICTURE_TAKING_H
#define ZEMBREL_PICTURE_TAKING_H

// PictureTaking<Base> (Base is a render area or a viewer, possibly with
// its overlay drawn by OverlayDrawing): takePicture() draws the picture
// afresh and reads it back before it is shown, so the image is exactly
// what the window shows (overlay included) at the size of its drawing
// area, whatever lies over the window on the screen.
//
// PictureSource is the same operation without the template, for callers
// that hold the viewer by its toolkit class.

#include <Inventor/Qt/SoQtRenderArea.h>

#include <GL/gl.h>
#include <QImage>
#include <utility>

class PictureSource {
  public:
    virtual ~PictureSource() = default;
    // A null image when nothing could be drawn (the window is not shown).
    virtual QImage takePicture() = 0;
};

template <class Base>
class PictureTaking : public Base, public PictureSource {
    typedef Base inherited;

  public:
    template <class... Args>
    explicit PictureTaking(Args&&... args) : inherited(std::forward<Args>(args)...)
    {}

    QImage takePicture() override
    {
        picture = QImage();
        taking = true;
        inherited::render();
        taking = false;
        QImage taken = picture;
        picture = QImage();
        return taken;
    }

  protected:
    void actualRedraw() override
    {
        inherited::actualRedraw();
        if (taking)
            readBack();
    }

  private:
    // The image drawn so far, still in the buffer it was drawn into (the
    // back buffer of a double-buffered window, before the swap).
    void readBack()
    {
        const SbVec2s size = inherited::getViewportRegion().getWindowSize();
        if (size[0] <= 0 || size[1] <= 0)
            return;
        QImage image(size[0], size[1], QImage::Format_RGBA8888);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glFinish();
        glReadPixels(0, 0, size[0], size[1], GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
        // GL's rows run bottom up, an image's top down; the window has no
        // transparency to keep.
        picture = image.mirrored().convertToFormat(QImage::Format_RGB32);
    }

    bool taking = false;
    QImage picture;
};

#endif
