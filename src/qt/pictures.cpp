/*
 * Decodes the GIF resource pictures and PNG window bitmaps embedded in the Qt resource tree, and
 * PictureCache keeps the decoded pixmaps keyed by id, name or raw bytes, together with the picture
 * set. Get takes the Double set whenever a design pixel covers more than one device pixel and
 * falls back to the design picture. Trim, run by the host after each view sync, drops large
 * pixmaps that no widget copy shares once enough bytes were decoded. ScaledPicture holds one
 * control's pixmap at its shown size, and Shown tells whether that copy still fits.
 */
#include "pictures.h"

#include <QDir>
#include <QResource>
#include <algorithm>

// The embedded pictures live in a static library; registering them by hand
// keeps the linker from dropping them.
static void RegisterEmbeddedPictures() {
    Q_INIT_RESOURCE(pictures);
}

namespace vantry::qt {
namespace {

QByteArray EmbeddedBytes(const QString& path) {
    // Registration runs before every lookup because these free functions can be called before any
    // PictureCache exists; a missing or zero-size resource yields empty bytes.
    RegisterEmbeddedPictures();
    QResource resource(path);
    if (!resource.isValid() || resource.size() == 0)
        return {};
    return resource.uncompressedData();
}

// The 2x set is embedded beside the design's, under its own prefixes.
QImage Decode(const QString& path, PictureSet set, const char* format) {
    // The path carries one %1 for the set's suffix: for id 7 in the Double set ":/GIF%1/7" becomes
    // ":/GIF-2x/7", for Design ":/GIF/7".
    const QByteArray bytes =
        EmbeddedBytes(path.arg(set == PictureSet::Double ? QStringLiteral("-2x") : QString()));
    if (bytes.isEmpty())
        return {};
    QImage image = QImage::fromData(bytes, format);
    // A ratio of 2 makes the 2x picture paint at its design size.
    if (set == PictureSet::Double)
        image.setDevicePixelRatio(2.0);
    return image;
}

}  // namespace

PictureSet PictureSetFor(double devicePixels) {
    // Any ratio above 1, such as 1.25, takes the 2x set and is scaled down from it.
    return devicePixels > 1.0 ? PictureSet::Double : PictureSet::Design;
}

QByteArray ResourcePictureBytes(int id) {
    return EmbeddedBytes(QStringLiteral(":/GIF/%1").arg(id));
}

QImage DecodeResourcePicture(int id, PictureSet set) {
    return Decode(QStringLiteral(":/GIF%1/") + QString::number(id), set, "GIF");
}

QImage DecodeWindowBitmap(std::string_view name, PictureSet set) {
    return Decode(QStringLiteral(":/bitmaps%1/") +
                      QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())),
                  set, "PNG");
}

std::vector<int> EmbeddedResourceIds() {
    RegisterEmbeddedPictures();
    std::vector<int> ids;
    for (const QString& entry : QDir(QStringLiteral(":/GIF")).entryList(QDir::Files)) {
        bool ok = false;
        const int id = entry.toInt(&ok);
        if (ok)
            ids.push_back(id);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

PictureCache::PictureCache() {
    RegisterEmbeddedPictures();
}

const QPixmap& PictureCache::Get(const ui::Picture& picture, double devicePixels) {
    static const QPixmap none;
    const PictureSet set = PictureSetFor(devicePixels);
    // A picture the 2x set lacks is drawn from the design's.
    auto decoded = [&](auto& cache, const auto& key, auto decode) -> const QPixmap& {
        // The key uses the requested set, so a design fallback is stored under Double and is not
        // decoded again; a missing picture is stored as a null pixmap, so it is not looked up
        // again either.
        auto it = cache.find({key, set});
        if (it == cache.end()) {
            QImage image = decode(key, set);
            if (image.isNull() && set == PictureSet::Double)
                image = decode(key, PictureSet::Design);
            ++decodes_;
            decodedSinceTrim_ += image.sizeInBytes();
            it = cache.emplace(std::pair{key, set}, QPixmap::fromImage(std::move(image))).first;
        }
        return it->second;
    };
    if (picture.resourceId != 0)
        return decoded(byId_, picture.resourceId, DecodeResourcePicture);
    if (!picture.bitmap.empty())
        return decoded(byName_, picture.bitmap, [](const std::string& name, PictureSet s) {
            return DecodeWindowBitmap(name, s);
        });
    if (picture.data) {
        const std::string_view bytes(reinterpret_cast<const char*>(picture.data->data()),
                                     picture.data->size());
        auto it = byBytes_.find(bytes);
        if (it == byBytes_.end()) {
            // When the run-time map is full it is emptied whole rather than losing one entry.
            if (byBytes_.size() >= kMaxRunTimePictures)
                byBytes_.clear();
            QPixmap pixmap;
            pixmap.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                                static_cast<uint>(bytes.size()));
            ++decodes_;
            // The size is counted at 4 bytes per pixel, whatever depth the pixmap decoded to.
            decodedSinceTrim_ += static_cast<qsizetype>(pixmap.width()) * pixmap.height() * 4;
            it = byBytes_.emplace(std::string(bytes), std::move(pixmap)).first;
        }
        return it->second;
    }
    return none;
}

void PictureCache::Trim() {
    if (decodedSinceTrim_ < kTrimAfterBytes)
        return;
    decodedSinceTrim_ = 0;
    // Held only here: no widget draws it.
    auto unused = [](const auto& entry) {
        const QPixmap& p = entry.second;
        // isDetached holds only while no other QPixmap shares the data, so no ScaledPicture copy
        // draws it. By width*height*depth/8, a 128x128 32-bit pixmap (65536 bytes) is dropped and
        // a 100x100 one (40000 bytes) stays.
        return p.isDetached() &&
               static_cast<qsizetype>(p.width()) * p.height() * p.depth() / 8 >= kTrimFromBytes;
    };
    std::erase_if(byId_, unused);
    std::erase_if(byName_, unused);
    std::erase_if(byBytes_, unused);
}

const QPixmap* ScaledPicture::Shown(QSize pixels, double ratio) const {
    // A change of pixel size or ratio returns null, so the caller scales again.
    return held_ && shown_.size() == pixels && ratio_ == ratio ? &shown_ : nullptr;
}

const QPixmap& ScaledPicture::Set(const QPixmap& pixmap, QSize pixels, double ratio) {
    held_ = true;
    designSize_ = pixmap.deviceIndependentSize();
    ratio_ = ratio;
    // An exact fit shares the cached pixmap, which keeps the cache's entry attached and safe from
    // Trim. Otherwise a smooth copy is made, and the cache's entry can be trimmed.
    if (pixels == pixmap.size() && pixmap.devicePixelRatio() == ratio) {
        shown_ = pixmap;
    } else {
        shown_ = pixmap.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        shown_.setDevicePixelRatio(ratio);
    }
    return shown_;
}

}  // namespace vantry::qt
