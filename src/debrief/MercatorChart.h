#pragma once

#include <string_view>

#include "debrief/ChartGeometry.h"
#include "debrief/PlotAxes.h"
#include "debrief/SvgText.h"

namespace flightsim::debrief {

struct Pixel {
  double x = 0;
  double y = 0;
};

// Chart bounds in latitude (north) and longitude (west), grown point by point.
struct ChartBounds {
  float latMin = 90;
  float latMax = 0;
  float longMin = 1e9f;  // the eastern edge: the smallest longitude west
  float longMax = -1e9f;
  void add(Position p);
  bool empty() const { return latMin > latMax; }
};

// A Mercator chart in a box of the picture: north up, one scale on both axes
// (minutes of longitude across, meridional parts up), so that courses and
// shapes are true. The bounds are widened to the box's proportions.
class MercatorChart {
 public:
  MercatorChart(Box box, ChartBounds bounds, double padFraction);

  Pixel at(Position p) const;
  Pixel at(float lat, float longWest) const { return at(Position{lat, longWest}); }
  const Box& box() const { return box_; }
  // Pixels per nautical mile north-south at the chart's middle latitude.
  double pixelsPerMile() const;
  bool contains(Pixel p) const;

  // The background, the graticule with its labels and the border; clipId
  // names a clip path of the box for what is drawn inside.
  void drawFrame(SvgText& svg, std::string_view clipId) const;
  void drawBorder(SvgText& svg) const;
  void drawNorthArrow(SvgText& svg, double x, double y) const;
  // A scale bar in nautical miles, its left end at (x, y).
  void drawScaleBar(SvgText& svg, double x, double y, double maxWidthPx) const;

 private:
  double px(ChartPoint c) const { return box_.x + (c.x - minX_) * scale_; }
  double py(ChartPoint c) const { return box_.y + (maxY_ - c.y) * scale_; }

  Box box_;
  double minX_ = 0;
  double maxY_ = 0;
  double scale_ = 1;  // pixels per chart minute
  float latMin_ = 0;
  float latMax_ = 0;
  float longEast_ = 0;
  float longWest_ = 0;
};

// The latitude whose meridional parts are the given minutes (0 to 89.98).
float latitudeOfParts(float parts);

}  // namespace flightsim::debrief
