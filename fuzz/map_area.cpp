// Image-map areas from any bytes: the first byte picks the shape, the rest is
// the COORDS value; every point probed must answer quickly.
#include "html/base/html_utils.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const char* const shapes[] = {"rect", "circle", "poly", "default", "CIRC", "Polygon"};
  const std::string coords(reinterpret_cast<const char*>(data + 1), size - 1);
  TAttributeList attrs;
  attrs.Add(std::make_unique<TAttribute>(attr_sy::Shape, 0, "SHAPE", shapes[data[0] % 6]));
  attrs.Add(std::make_unique<TAttribute>(attr_sy::Coords, 0, "COORDS", coords));
  attrs.Add(std::make_unique<TAttribute>(attr_sy::Href, 0, "HREF", "x.htm"));
  TMapItem map;
  map.AddArea(attrs);
  const std::vector<int> nums = ParseAreaCoords(coords);
  if (nums.size() > 301) __builtin_trap();
  for (int i = 0; i + 1 < static_cast<int>(nums.size()) && i < 40; i += 2) {
    std::unique_ptr<TUrlTarget> t;
    std::string title;
    (void)map.GetURL(nums[static_cast<size_t>(i)], nums[static_cast<size_t>(i) + 1], t, title);
  }
  std::unique_ptr<TUrlTarget> t;
  std::string title;
  (void)map.GetURL(0, 0, t, title);
  (void)map.GetURL(-5, 100000, t, title);
  return 0;
}
