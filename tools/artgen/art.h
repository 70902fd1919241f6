#pragma once
// The artwork of the client: every resource picture and window bitmap drawn
// from code, so that the pictures can be made again identically.

#include <QImage>
#include <QPainterPath>
#include <QRgb>
#include <string_view>

namespace vantry::artgen {

// The colour of the table felt, over which soft picture edges are blended.
inline constexpr QRgb kFeltMatte = 0xff1e6b3c;

// Device pixels per design pixel of the pictures drawn from now on: 1 for
// the design's set, 2 for the set drawn for screens where a design pixel
// covers more than one device pixel. Sizes stay in design pixels.
void SetPixelRatio(int ratio);

// Draws the resource picture with this id at the given size.
QImage DrawResourcePicture(int id, int width, int height);

// A suit symbol filling the unit square (0 diamonds, 1 clubs, 2 hearts, 3 spades).
QPainterPath UnitPip(int suit);

// Draws the window bitmap with this name at the given size.
QImage DrawWindowBitmap(std::string_view name, int width, int height);

}  // namespace vantry::artgen
