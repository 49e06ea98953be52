/*
 * Answers Qt's metric queries, mostly from the size and resolution stored in the device.
 */
#include "html/print/null_device.h"

int TNullPaintDevice::metric(PaintDeviceMetric m) const {
  switch (m) {
    case PdmWidth: return w_;
    case PdmHeight: return h_;
    case PdmDpiX:
    case PdmPhysicalDpiX: return dpiX_;
    case PdmDpiY:
    case PdmPhysicalDpiY: return dpiY_;
    // An inch is 254 tenths of a millimetre: 4960 dots at 600 dpi give 209.
    case PdmWidthMM: return w_ * 254 / (dpiX_ * 10);
    case PdmHeightMM: return h_ * 254 / (dpiY_ * 10);
    case PdmNumColors: return 1 << 24;
    case PdmDepth: return 32;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
    default: return 0;
  }
}
