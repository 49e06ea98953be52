// Helpers of the document model's tests: picture files and the sections of
// a built document.
#pragma once
#include "html/reader/html_reader.h"
#include "html/view/blocks.h"
#include "html/view/model_builder.h"
#include "html/view/section.h"

#include <QBuffer>
#include <QColor>
#include <QImage>

#include <string>
#include <vector>

// The bytes of a PNG of one colour.
inline std::string PngBytes(int w, int h, QColor colour = Qt::blue) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(colour);
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  return bytes.toStdString();
}

// The text sections under a cell, in document order, through the blocks.
inline void CollectSections(TCellBasic& cell, std::vector<TSection*>& out) {
  for (auto& item : cell.Items) {
    if (auto* s = dynamic_cast<TSection*>(item.get())) out.push_back(s);
    if (auto* b = dynamic_cast<TBlock*>(item.get())) CollectSections(*b->MyCell, out);
  }
}
inline std::vector<TSection*> SectionsIn(TCellBasic& cell) {
  std::vector<TSection*> out;
  CollectSections(cell, out);
  return out;
}

// Reads `html` into `model`; the sections of its document.
inline std::vector<TSection*> ReadSections(TModelBuilder& model, const std::string& html) {
  ReadHtmlDocument(html, model);
  return SectionsIn(model.Document());
}
