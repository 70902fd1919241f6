#pragma once
// The pictures embedded in the client: resource pictures by id (GIF) and the
// bitmaps stored with the windows by name (PNG). Each is decoded once, from
// memory, and reused.

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "ui/control.h"

namespace vantry::qt {

// The embedded GIF bytes of a resource picture; empty when there is none.
QByteArray ResourcePictureBytes(int id);

// The artwork is drawn twice: at its design size and at twice that for
// screens where a design pixel covers more than one device pixel. The 2x
// picture of an id or name carries a device pixel ratio of 2, so that it is
// drawn at the design size.
enum class PictureSet { Design, Double };

// The set to draw from when a design pixel covers `devicePixels` device pixels.
PictureSet PictureSetFor(double devicePixels);

// A resource picture decoded with its transparent colour; null when there is none.
QImage DecodeResourcePicture(int id, PictureSet set = PictureSet::Design);

// A window bitmap by name; null when there is none.
QImage DecodeWindowBitmap(std::string_view name, PictureSet set = PictureSet::Design);

// Every resource id that has embedded bytes.
std::vector<int> EmbeddedResourceIds();

class PictureCache {
  public:
    PictureCache();

    // The pixmap of a picture reference, or a null pixmap when there is none,
    // sharp where a design pixel covers `devicePixels` device pixels (the 2x
    // picture where there is one, the design's otherwise).
    const QPixmap& Get(const ui::Picture& picture, double devicePixels = 1.0);

    // How many pictures handed over at run time are held decoded.
    std::size_t RunTimePictures() const { return byBytes_.size(); }

    // The most run-time pictures held: a plugin shows a handful again and
    // again; one that sends ever new ones empties the cache rather than
    // growing it without end.
    static constexpr std::size_t kMaxRunTimePictures = 64;

  private:
    std::map<std::pair<int, PictureSet>, QPixmap> byId_;
    std::map<std::pair<std::string, PictureSet>, QPixmap> byName_;
    // By their bytes: the plugin hands over a fresh copy of the same picture
    // each time it places one.
    std::map<std::string, QPixmap, std::less<>> byBytes_;
};

// A picture shown at a size other than its own, scaled once rather than at
// every paint: the table is scaled to fill its window, and smoothing its
// pictures again whenever a card above them moved was most of the client's
// painting.
class ScaledPicture {
  public:
    // `pixmap` smoothly scaled to `pixels` device pixels, to be drawn on a
    // device whose pixel ratio is `ratio`; the same pixmap while neither the
    // picture nor the size changes.
    const QPixmap& Get(const QPixmap& pixmap, QSize pixels, double ratio);

  private:
    qint64 source_ = 0;
    QSize pixels_;
    double ratio_ = 0;
    QPixmap scaled_;
};

}  // namespace vantry::qt
