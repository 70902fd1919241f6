/*
 * Builds one icon drawing as a list of shapes in a 256-unit square and gives it two outputs from
 * that same list. IconSvg writes each shape as an SVG path with its fill, outline and rotation.
 * IconPng paints the shapes with QPainter, scaled to the requested pixel size. Shapes are drawn in
 * list order, so later ones cover earlier ones.
 */
#include "icon.h"

#include <QColor>
#include <QPainter>
#include <QRegularExpression>
#include <QString>
#include <QTransform>
#include <vector>

#include "art.h"

namespace vantry::artgen {
namespace {

// Used as the SVG size and view box, and as the divisor of the PNG scale: for a 32-pixel PNG the
// scale is 32 / 256 = 0.125.
constexpr double kBox = 256;  // the drawing's units; the SVG's view box

// A filled and outlined path, turned by `angle` degrees about `pivot`.
struct Shape {
    QPainterPath path;
    QColor fill;
    QColor stroke;
    double strokeWidth = 0;
    double angle = 0;
    QPointF pivot;
};

QPainterPath RoundedRect(QRectF r, double radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

// Scales the unit-square symbol by `size`, then moves it so its centre lands on `centre`. For the
// card centre (128, 122) and size 54, x runs from 101 to 155.
QPainterPath Pip(int suit, QPointF centre, double size) {
    return QTransform::fromTranslate(centre.x() - size / 2, centre.y() - size / 2)
        .scale(size, size)
        .map(UnitPip(suit));
}

// Felt, and three cards fanned from a point under the middle one: a back,
// a spade and a heart in front.
std::vector<Shape> Drawing() {
    const QColor white(0xfb, 0xfa, 0xf5);
    const QColor edge(0x4a, 0x4a, 0x4a);
    const QPointF pivot(128, 228);
    const QRectF card(82, 56, 92, 132);
    std::vector<Shape> shapes;
    shapes.push_back({RoundedRect({12, 12, 232, 232}, 44),
                      QColor(0x1e, 0x6b, 0x3c),
                      QColor(0x0c, 0x3e, 0x20),
                      8,
                      0,
                      {}});
    // The back and its inner border share the same angle and pivot, so they turn together as one
    // card.
    shapes.push_back({RoundedRect(card, 12), QColor(0x1d, 0x3f, 0x8c), white, 5, -24, pivot});
    // Inset by 12 on every side, giving the rect (94, 68, 68, 108) with a smaller corner radius.
    shapes.push_back({RoundedRect(card.adjusted(12, 12, -12, -12), 6), QColor(0x1d, 0x3f, 0x8c),
                      QColor(0xe8, 0xc0, 0x4a), 4, -24, pivot});
    shapes.push_back({RoundedRect(card, 12), white, edge, 3, 0, pivot});
    // A zero stroke width makes both outputs skip the outline, so the stroke colour is never read.
    shapes.push_back({Pip(3, card.center(), 54), QColor(0x1b, 0x1d, 0x24), {}, 0, 0, pivot});
    shapes.push_back({RoundedRect(card, 12), white, edge, 3, 24, pivot});
    shapes.push_back({Pip(2, card.center(), 54), QColor(0xc4, 0x12, 0x2f), {}, 0, 24, pivot});
    return shapes;
}

// Prints two decimals, then drops trailing zeros and a bare dot: 8 becomes "8.00" and then "8",
// 12.5 becomes "12.50" and then "12.5", and -24 becomes "-24".
QString Number(double v) {
    return QString::number(v, 'f', 2).remove(QRegularExpression("\\.?0+$"));
}

// Qt stores each cubic segment as a CurveTo element holding the first control point, followed by
// two data elements for the second control point and the end point.
QString PathData(const QPainterPath& path) {
    QString d;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            d += "M" + Number(e.x) + " " + Number(e.y);
        } else if (e.isLineTo()) {
            d += "L" + Number(e.x) + " " + Number(e.y);
        } else if (e.isCurveTo()) {
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element to = path.elementAt(i + 2);
            d += "C" + Number(e.x) + " " + Number(e.y) + " " + Number(c2.x) + " " + Number(c2.y) +
                 " " + Number(to.x) + " " + Number(to.y);
            // Skips the two data elements already consumed, so they are not read again as
            // commands.
            i += 2;
        }
    }
    return d + "Z";
}

}  // namespace

QByteArray IconSvg() {
    QString svg = QStringLiteral(
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
                      "viewBox=\"0 0 %1 %1\">\n")
                      .arg(kBox);
    for (const Shape& s : Drawing()) {
        svg += "  <path d=\"" + PathData(s.path) + "\" fill=\"" + s.fill.name() + "\"";
        // An outline is written only for a positive width, matching the NoPen choice in IconPng.
        if (s.strokeWidth > 0)
            svg += " stroke=\"" + s.stroke.name() + "\" stroke-width=\"" + Number(s.strokeWidth) +
                   "\" stroke-linejoin=\"round\"";
        // SVG's three-argument rotate turns the shape about the pivot, as IconPng does with
        // translate, rotate and translate back.
        if (s.angle != 0)
            svg += " transform=\"rotate(" + Number(s.angle) + " " + Number(s.pivot.x()) + " " +
                   Number(s.pivot.y()) + ")\"";
        svg += "/>\n";
    }
    svg += "</svg>\n";
    return svg.toUtf8();
}

QImage IconPng(int size) {
    // Premultiplied alpha is used for painting, then converted to plain ARGB32 at the end for
    // saving.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The scale is set once, before the per-shape transforms, so every shape keeps its 256-unit
    // coordinates.
    p.scale(size / kBox, size / kBox);
    for (const Shape& s : Drawing()) {
        // Saving and restoring the painter stops one shape's rotation from carrying over to the
        // next.
        p.save();
        p.translate(s.pivot);
        p.rotate(s.angle);
        p.translate(-s.pivot);
        p.setBrush(s.fill);
        p.setPen(s.strokeWidth > 0
                     ? QPen(s.stroke, s.strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)
                     : QPen(Qt::NoPen));
        p.drawPath(s.path);
        p.restore();
    }
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace vantry::artgen
