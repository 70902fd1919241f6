// Draws the client's artwork and writes it under the assets folder:
//   pictures/<id>.gif   every resource picture, GIF89a with a transparent colour
//   bitmaps/<name>.png  the bitmaps stored with the windows
//   pictures.qrc        the list the client embeds
//   icons/              the application icon: scalable/…svg and NxN/….png
// With --sheets it instead lays the written pictures out on contact sheets,
// one PNG per family, for looking at them.

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>
#include <cstdio>
#include <string>
#include <vector>

#include "art.h"
#include "gif_writer.h"
#include "icon.h"
#include "table/picture_catalog.h"

namespace {

using vantry::table::ResourcePictureIds;
using vantry::table::ResourcePictureSize;
using vantry::table::WindowBitmaps;

// Truncate makes a rerun replace the old contents. A short write counts as a failure, just as a
// failed open does.
bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(bytes) == bytes.size();
}

// One set of the artwork at `ratio` device pixels per design pixel, into
// pictures<suffix>/ and bitmaps<suffix>/, listed under the prefixes /GIF<suffix>
// and /bitmaps<suffix> (the client picks the set by its screen's ratio).
bool GenerateSet(QDir& root, int ratio, const QString& suffix, QTextStream& out) {
    const QString pictures = QStringLiteral("pictures") + suffix;
    const QString bitmaps = QStringLiteral("bitmaps") + suffix;
    if (!root.mkpath(pictures) || !root.mkpath(bitmaps)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(root.path()));
        return false;
    }
    // The ratio is global state that the drawing functions read, so it must be set before any
    // picture in this set is drawn.
    vantry::artgen::SetPixelRatio(ratio);
    out << "<qresource prefix=\"/GIF" << suffix << "\">\n";
    for (int id : ResourcePictureIds()) {
        // Dereferences the size without a check, so every listed id needs a size in the catalog.
        const auto size = *ResourcePictureSize(id);
        const QImage art = vantry::artgen::DrawResourcePicture(id, size.width, size.height);
        // GIF has only one fully transparent colour, so partly transparent pixels are blended over
        // the felt colour.
        const auto gif = vantry::artgen::EncodeGif(art, vantry::artgen::kFeltMatte);
        // For example, id 42 in the "-2x" set becomes "pictures-2x/42.gif".
        const QString name = QStringLiteral("%1/%2.gif").arg(pictures).arg(id);
        if (!WriteFile(root.filePath(name), QByteArray(reinterpret_cast<const char*>(gif.data()),
                                                       static_cast<qsizetype>(gif.size())))) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
            return false;
        }
        // The alias is the bare id, so the client finds the picture as ":/GIF-2x/42" whatever
        // folder holds the file.
        out << "  <file alias=\"" << id << "\">" << name << "</file>\n";
    }
    out << "</qresource>\n<qresource prefix=\"/bitmaps" << suffix << "\">\n";
    for (const auto& bitmap : WindowBitmaps()) {
        // The catalog name is a string_view, so it is converted using its explicit size rather
        // than relying on a terminator.
        const QString key =
            QString::fromUtf8(bitmap.name.data(), static_cast<qsizetype>(bitmap.name.size()));
        const QImage art =
            vantry::artgen::DrawWindowBitmap(bitmap.name, bitmap.width, bitmap.height);
        const QString name = QStringLiteral("%1/%2.png").arg(bitmaps, key);
        if (!art.save(root.filePath(name), "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
            return false;
        }
        out << "  <file alias=\"" << key << "\">" << name << "</file>\n";
    }
    out << "</qresource>\n";
    return true;
}

// The icon in the layout of the hicolor theme, under the application's id.
bool GenerateIcons(QDir& root) {
    const QString name = QStringLiteral("org.vantry.Vantry");
    if (!root.mkpath(QStringLiteral("icons/scalable")) ||
        !WriteFile(root.filePath("icons/scalable/" + name + ".svg"), vantry::artgen::IconSvg()))
        return false;
    for (int size : vantry::artgen::kIconSizes) {
        const QString folder = QStringLiteral("icons/%1x%1").arg(size);
        if (!root.mkpath(folder) ||
            !vantry::artgen::IconPng(size).save(root.filePath(folder + "/" + name + ".png"), "PNG"))
            return false;
    }
    return true;
}

// Both sets append to the same qrc text, which is written to disk last, only after both sets and
// the icons have succeeded.
int Generate(const QString& assets) {
    QDir root(assets);
    QString qrc;
    QTextStream out(&qrc);
    out << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n";
    // The 2x set is not drawn if the 1x set fails. GenerateSet has already printed the reason.
    if (!GenerateSet(root, 1, QString(), out) || !GenerateSet(root, 2, QStringLiteral("-2x"), out))
        return 1;
    if (!GenerateIcons(root)) {
        std::fprintf(stderr, "cannot write the icons\n");
        return 1;
    }
    // Puts the global ratio back to 1 after the 2x set.
    vantry::artgen::SetPixelRatio(1);
    out << "</RCC>\n";
    // Flushes the stream so that every buffered line is in `qrc` before it is encoded.
    out.flush();
    if (!WriteFile(root.filePath(QStringLiteral("pictures.qrc")), qrc.toUtf8())) {
        std::fprintf(stderr, "cannot write pictures.qrc\n");
        return 1;
    }
    // The counts are per set, so twice as many picture and bitmap files are written.
    std::printf("wrote %zu pictures and %zu bitmaps to %s\n", ResourcePictureIds().size(),
                WindowBitmaps().size(), qPrintable(assets));
    return 0;
}

struct Tile {
    QImage image;
    QString label;
};

// Lays tiles out in rows on felt, each with its label underneath.
QImage Sheet(const std::vector<std::vector<Tile>>& rows) {
    const int gap = 12;
    const int labelHeight = 16;
    int width = 0;
    int height = gap;
    for (const auto& row : rows) {
        int w = gap;
        int h = 0;
        for (const auto& tile : row) {
            w += tile.image.width() + gap;
            h = std::max(h, tile.image.height());
        }
        width = std::max(width, w);
        height += h + labelHeight + gap;
    }
    QImage sheet(width, height, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(vantry::artgen::kFeltMatte));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(11);
    p.setFont(font);
    p.setPen(QColor(0xe8, 0xf0, 0xe8));
    int y = gap;
    for (const auto& row : rows) {
        int x = gap;
        int h = 0;
        for (const auto& tile : row) {
            p.drawImage(x, y, tile.image);
            // The label box is at least 30 pixels wide, so narrow tiles can still show their
            // numbers.
            p.drawText(QRect(x, y + tile.image.height() + 1, std::max(tile.image.width(), 30),
                             labelHeight),
                       Qt::AlignLeft | Qt::AlignTop, tile.label);
            x += tile.image.width() + gap;
            h = std::max(h, tile.image.height());
        }
        y += h + labelHeight + gap;
    }
    return sheet;
}

// Reads only the 1x set (pictures/ and bitmaps/ with no suffix) that Generate wrote earlier.
int Sheets(const QString& assets, const QString& outDir) {
    QDir root(assets);
    QDir().mkpath(outDir);
    auto gif = [&](int id) {
        QImage image(root.filePath(QStringLiteral("pictures/%1.gif").arg(id)));
        // A missing picture is reported, but its null image is still tiled, so the sheet keeps its
        // layout.
        if (image.isNull())
            std::fprintf(stderr, "picture %d is missing or unreadable\n", id);
        return Tile{image, QString::number(id)};
    };
    // Ranges are inclusive and joined in order: {{16, 18}, {353, 354}} gives 16, 17, 18, 353 and
    // 354.
    auto ids = [&](std::initializer_list<std::pair<int, int>> ranges) {
        std::vector<Tile> row;
        for (const auto& [first, last] : ranges)
            for (int id = first; id <= last; ++id)
                row.push_back(gif(id));
        return row;
    };
    struct Family {
        const char* name;
        std::vector<std::vector<Tile>> rows;
    };
    std::vector<Family> families;
    families.push_back({"cards",
                        {ids({{3, 15}}), ids({{19, 31}}), ids({{35, 47}}), ids({{51, 63}}),
                         ids({{16, 18}, {353, 354}}), ids({{301, 313}}), ids({{314, 326}}),
                         ids({{327, 339}}), ids({{340, 352}}), ids({{260, 267}}), ids({{268, 273}}),
                         ids({{274, 279}}), ids({{130, 135}})}});
    families.push_back(
        {"buttons",
         {ids({{150, 169}}), ids({{283, 300}}), ids({{170, 177}, {600, 601}}), ids({{178, 192}}),
          ids({{430, 441}}), ids({{442, 453}}), ids({{280, 282}, {360, 362}, {516, 519}})}});
    families.push_back({"bubbles",
                        {ids({{470, 478}}), ids({{479, 487}}), ids({{488, 496}}), ids({{497, 505}}),
                         ids({{506, 508}, {232, 232}, {235, 235}, {238, 238}})}});
    families.push_back({"avatars", {ids({{240, 249}}), ids({{250, 259}})}});

    // Window bitmaps are wrapped into rows. Each is capped at 400 pixels wide, and a new row
    // starts when the next image would pass 1300. After three 400-pixel images the width is 1236,
    // and a fourth would reach 1636, so it starts a new row.
    std::vector<std::vector<Tile>> windowRows(1);
    int rowWidth = 0;
    for (const auto& bitmap : WindowBitmaps()) {
        const QString key =
            QString::fromUtf8(bitmap.name.data(), static_cast<qsizetype>(bitmap.name.size()));
        QImage image(root.filePath(QStringLiteral("bitmaps/%1.png").arg(key)));
        if (image.width() > 400)
            image = image.scaledToWidth(400, Qt::SmoothTransformation);
        if (rowWidth + image.width() > 1300) {
            windowRows.emplace_back();
            rowWidth = 0;
        }
        rowWidth += image.width() + 12;
        windowRows.back().push_back({image, key});
    }
    families.push_back({"windows", windowRows});

    // Stops at the first sheet that cannot be saved and returns 1.
    for (const auto& family : families) {
        const QString path = QDir(outDir).filePath(QStringLiteral("%1.png").arg(family.name));
        if (!Sheet(family.rows).save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%s\n", qPrintable(path));
    }
    return 0;
}

}  // namespace

// Exit codes are 0 on success, 1 when writing fails and 2 for wrong arguments.
int main(int argc, char** argv) {
    // Drawing needs fonts but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A QGuiApplication is created even offscreen, because drawing needs fonts.
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Exactly one argument that does not start with "-" selects generation. Exactly three
    // arguments starting with "--sheets" select the contact sheets.
    if (args.size() == 2 && !args[1].startsWith(QLatin1String("-")))
        return Generate(args[1]);
    if (args.size() == 4 && args[1] == QLatin1String("--sheets"))
        return Sheets(args[2], args[3]);
    std::fprintf(stderr,
                 "usage: vantry-artgen ASSETS_DIR\n"
                 "       vantry-artgen --sheets ASSETS_DIR OUT_DIR\n");
    return 2;
}
