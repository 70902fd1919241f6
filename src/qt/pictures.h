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

    // Lets go of the large decoded pictures no widget holds any more, once a
    // megabyte of pictures was decoded since the last trim. Widgets keep a
    // copy of what they draw (see ScaledPicture), so this drops the dialogs
    // that closed, the table pictures not in use, and the design-size
    // picture behind a scaled one; what shows again is decoded again from
    // the embedded bytes. Small pictures (cards, digits, marks) come and go
    // all through a deal and stay decoded.
    void Trim();
    static constexpr qsizetype kTrimFromBytes = 64 << 10;
    static constexpr qsizetype kTrimAfterBytes = 1 << 20;

    // How many pictures are held decoded: in all, and those handed over at run time.
    std::size_t Pictures() const { return byId_.size() + byName_.size() + byBytes_.size(); }
    std::size_t RunTimePictures() const { return byBytes_.size(); }
    // How many times a picture was decoded.
    std::size_t Decodes() const { return decodes_; }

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
    std::size_t decodes_ = 0;
    qsizetype decodedSinceTrim_ = 0;  // bytes of pictures decoded since the last trim
};

// What a control draws: its picture at the size it is shown, scaled once
// rather than at every paint. The table is scaled to fill its window, and
// smoothing its pictures again whenever a card above them moved was most of
// the client's painting. Holding the copy it draws also tells the cache which
// pictures are still shown.
class ScaledPicture {
  public:
    // Whether it holds a picture: one was set since it was made or cleared.
    bool Holds() const { return held_; }
    // The picture it holds in design pixels (its size, not the shown one).
    QSizeF DesignSize() const { return designSize_; }
    // What it holds, when that is `pixels` device pixels for a device pixel
    // ratio of `ratio`; null otherwise.
    const QPixmap* Shown(QSize pixels, double ratio) const;
    // Holds `pixmap` at `pixels` device pixels, for a device whose pixel ratio
    // is `ratio`: the pixmap itself when it has that size, else smoothly scaled.
    const QPixmap& Set(const QPixmap& pixmap, QSize pixels, double ratio);
    // Lets go of what it held (the control hid or shows another picture).
    void Clear() { *this = {}; }

  private:
    bool held_ = false;
    QSizeF designSize_;
    double ratio_ = 0;
    QPixmap shown_;
};

}  // namespace vantry::qt
