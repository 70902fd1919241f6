#pragma once
// The application icon: one drawing, written as SVG for the scalable theme
// folder and painted into PNGs of the fixed sizes.

#include <QByteArray>
#include <QImage>

namespace vantry::artgen {

inline constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

QByteArray IconSvg();
QImage IconPng(int size);

}  // namespace vantry::artgen
