/*
 * Brings property values into the ranges the viewer works with, either one at a time for a setter
 * or all together through Clamp, which reuses the same value functions.
 */
#include "html/view/viewer_properties.h"

#include "html/base/html_utils.h"

#include <algorithm>
#include <cmath>

namespace viewprops {

int ImageCacheCountValue(int value) { return std::clamp(value, 0, MaxImageCacheCount); }

double PrintScaleValue(double value) {
  // NaN compares false with both limits, so std::clamp would pass it through, and printing divides
  // by this scale.
  if (std::isnan(value)) return 1.0;
  return std::clamp(value, MinPrintScale, MaxPrintScale);
}

int VisitedMaxCountValue(int value) { return std::max(0, value); }

std::string ServerRootValue(const std::string& value) {
  std::string s = TrimCtl(value);
  if (!s.empty() && s.back() == '\\') s.pop_back();
  return s;
}

std::string DocumentPreFontName(const std::string& value) { return value.substr(0, MaxPreFontName); }

bool SetHistoryMaxCount(TViewerProperties& p, int value, bool& clearHistory) {
  clearHistory = false;
  if (value < 0) return false;
  // Compared before the store below, which overwrites the old limit.
  clearHistory = value < p.HistoryMaxCount;
  p.HistoryMaxCount = value;
  return true;
}

void Clamp(TViewerProperties& p) {
  p.ImageCacheCount = ImageCacheCountValue(p.ImageCacheCount);
  p.PrintScale = PrintScaleValue(p.PrintScale);
  p.VisitedMaxCount = VisitedMaxCountValue(p.VisitedMaxCount);
  // A negative limit becomes 0 here, whereas SetHistoryMaxCount keeps the old one.
  p.HistoryMaxCount = std::max(0, p.HistoryMaxCount);
  p.ServerRoot = ServerRootValue(p.ServerRoot);
}

}  // namespace viewprops
