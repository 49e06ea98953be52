// Builds a program folder from the demo course sources.
//
//   lexavo_mkcourse OUT LAYER...
//
// Each layer is a folder with:
//   tree/          files copied into OUT; text files (by extension) are kept
//                  in UTF-8 here and written in their code page with CR LF
//   codepages*.txt "glob=codepage" lines choosing a code page per text file
//                  (default 1250); the glob is matched against the path
//                  under tree/, without regard to case
//   pictures*.txt  pictures drawn here (see DrawPicture)
//   sounds*.txt    "path | voice | text": spoken with espeak-ng
// Later layers override earlier ones. A file is written only when its bytes
// change, so rebuilding is cheap. Files the program made (users) are kept.
#include "platform/codepage.h"

#include <QColor>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextStream>
#include <QBuffer>
#include <cstdio>
#include <map>

namespace {

QString g_out;
int g_written = 0;
std::map<QString, QString> g_cache;  // path -> hash of the recipe that made it

void Fail(const QString& msg) {
  std::fprintf(stderr, "mkcourse: %s\n", qPrintable(msg));
  std::exit(1);
}

bool WriteIfChanged(const QString& rel, const QByteArray& bytes) {
  const QString full = g_out + "/" + rel;
  QFile old(full);
  if (old.open(QIODevice::ReadOnly) && old.readAll() == bytes) return false;
  old.close();
  QDir().mkpath(QFileInfo(full).absolutePath());
  QFile f(full);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) Fail("cannot write " + full);
  f.write(bytes);
  ++g_written;
  return true;
}

QStringList ReadManifest(const QString& path) {
  QStringList lines;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return lines;
  const QString all = QString::fromUtf8(f.readAll());
  for (QString line : all.split('\n')) {
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith('#')) continue;
    lines << line;
  }
  return lines;
}

// Every manifest of a layer whose name matches `pattern` ("pictures*.txt"),
// in name order, so that each part of the course keeps its own list.
QStringList ReadManifests(const QString& layer, const QString& pattern) {
  QStringList lines;
  for (const QString& name : QDir(layer).entryList({pattern}, QDir::Files, QDir::Name))
    lines << ReadManifest(layer + "/" + name);
  return lines;
}

// ---- text files -------------------------------------------------------

bool IsTextFile(const QString& rel) {
  static const QStringList ext = {"txt", "ini", "t", "htm", "html", "css", "bc3", "fcs", "b3"};
  return ext.contains(QFileInfo(rel).suffix().toLower());
}

struct CodePageRule {
  QRegularExpression re;
  int codePage;
};

std::vector<CodePageRule> g_codePages;

void ReadCodePages(const QString& layer) {
  for (const QString& line : ReadManifests(layer, "codepages*.txt")) {
    const int eq = line.lastIndexOf('=');
    if (eq < 0) Fail("bad code page line: " + line);
    const QString glob = line.left(eq).trimmed();
    const QString re =
        QRegularExpression::wildcardToRegularExpression(glob, QRegularExpression::UnanchoredWildcardConversion);
    g_codePages.push_back({QRegularExpression("^" + re + "$", QRegularExpression::CaseInsensitiveOption),
                           line.mid(eq + 1).trimmed().toInt()});
  }
}

int CodePageFor(const QString& rel) {
  int cp = 1250;
  for (const auto& r : g_codePages)
    if (r.re.match(rel).hasMatch()) cp = r.codePage;
  return cp;
}

// A French or Russian file holds course-language fields and Polish ones:
// the program draws the first in the course's character set and the second
// in the Polish one. Each character goes out in the file's code page, and a
// Polish letter that page lacks (ą, ż, ł ...) in 1250.
std::string EncodeText(const QString& rel, const QString& text, int cp) {
  bool lossless = true;
  std::string out = platform::FromUnicode(text, cp, &lossless);
  if (lossless) return out;
  out.clear();
  for (const QChar ch : text) {
    const QString one(ch);
    bool ok = true;
    std::string b = platform::FromUnicode(one, cp, &ok);
    if (!ok && cp != 1250) {
      ok = true;
      b = platform::FromUnicode(one, 1250, &ok);
    }
    if (!ok) Fail(rel + ": '" + one + "' is in neither code page " + QString::number(cp) + " nor 1250");
    out += b;
  }
  return out;
}

void CopyTree(const QString& layer) {
  const QString root = layer + "/tree";
  QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString full = it.next();
    const QString rel = QDir(root).relativeFilePath(full);
    QFile f(full);
    if (!f.open(QIODevice::ReadOnly)) Fail("cannot read " + full);
    QByteArray bytes = f.readAll();
    if (IsTextFile(rel)) {
      QString text = QString::fromUtf8(bytes);
      text.replace("\r\n", "\n");
      text.replace("\n", "\r\n");
      const std::string out = EncodeText(rel, text, CodePageFor(rel));
      bytes = QByteArray(out.data(), static_cast<qsizetype>(out.size()));
    }
    WriteIfChanged(rel, bytes);
  }
}

// ---- pictures -----------------------------------------------------------
//
// pictures.txt: "path | width | height | frames | kind | caption | colour"
// A strip of `frames` frames side by side, each width/frames wide.
//   bg       a background: soft gradient, caption as a title at the top left
//   header   a title banner with the caption
//   button   a rounded button with the caption; frames: normal, hover,
//            pressed, disabled
//   icon:X   a round button with the drawn icon X (play, left, right, back,
//            search, print, exit, ok, check, mic, speaker, next, start,
//            cancel, question, book, letters, note, wave)
//   tile     a framed square tile with the caption in the middle
//   window   the background of a dialog window: square corners (the window
//            is a plain rectangle) and a frame along its edges
//   plain    a flat colour with the caption in the middle
//   masked   a round badge with the caption on the transparent colour
//            (magenta, also the bottom-left pixel); a ".png" keeps it as a
//            palette entry of alpha 0, a ".gif" as its transparent index
//   grey     like bg, saved in shades of grey (a grey JPEG)
//   strip    a gradient from the colour to white, top to bottom (for a
//            strip one pixel wide that pages tile)
// The suffix picks the format: ".jpg", ".png", ".gif" (a strip of several
// frames becomes an animated GIF, one frame each 40 ms) or else BMP.
// An eighth field may list panels drawn on top, separated by ";", each
// "x,y,w,h,colour,caption" (a rounded panel with its caption at the top),
// to mark the places where the windows put their controls. Two other kinds
// of item carry what a dialog's borderless controls need around them:
//   text:x,y,w,h,colour,caption   a line of text, left-aligned, in the colour
//   field:x,y,w,h                 a sunken frame just outside the rectangle
//                                 (the place of an edit or a list)
// colour is a palette name (navy, sky, orange, green, cream, red, violet,
// teal, grey, gold, white, black) or #rrggbb.

QColor PaletteColour(const QString& name) {
  static const std::map<QString, QColor> pal = {
      {"navy", QColor(0x1F, 0x3A, 0x5F)},   {"sky", QColor(0x3C, 0x7D, 0xC4)},   {"orange", QColor(0xE8, 0x83, 0x3A)},
      {"green", QColor(0x4C, 0x9A, 0x2A)},  {"cream", QColor(0xF5, 0xEF, 0xE0)}, {"red", QColor(0xC0, 0x39, 0x2B)},
      {"violet", QColor(0x7D, 0x4E, 0xA8)}, {"teal", QColor(0x1A, 0x8C, 0x8C)},  {"grey", QColor(0x8A, 0x8F, 0x98)},
      {"gold", QColor(0xE8, 0xB9, 0x30)},   {"white", QColor(0xFF, 0xFF, 0xFF)}, {"black", QColor(0, 0, 0)},
      {"magenta", QColor(0xFF, 0x00, 0xFF)}};
  if (name.startsWith('#')) return QColor(name);
  auto it = pal.find(name.toLower());
  return it == pal.end() ? QColor(0x3C, 0x7D, 0xC4) : it->second;
}

void DrawIcon(QPainter& p, const QString& shape, const QRectF& r, const QColor& fg) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF c = r.center();
  const qreal s = std::min(r.width(), r.height()) * 0.32;
  QPen pen(fg, std::max<qreal>(2.0, s * 0.28), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(fg);
  auto tri = [&](qreal dir) {
    QPolygonF poly;
    poly << QPointF(c.x() - s * 0.7 * dir, c.y() - s) << QPointF(c.x() + s * dir, c.y())
         << QPointF(c.x() - s * 0.7 * dir, c.y() + s);
    p.drawPolygon(poly);
  };
  if (shape == "play" || shape == "right" || shape == "next" || shape == "start") {
    tri(1);
  } else if (shape == "left" || shape == "back") {
    tri(-1);
  } else if (shape == "exit" || shape == "cancel") {
    // The arms' round ends stay inside the face: corner to corner at the
    // full size would reach past the circle.
    const qreal a = s * 0.8;
    p.drawLine(QPointF(c.x() - a, c.y() - a), QPointF(c.x() + a, c.y() + a));
    p.drawLine(QPointF(c.x() + a, c.y() - a), QPointF(c.x() - a, c.y() + a));
  } else if (shape == "ok" || shape == "check") {
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF() << QPointF(c.x() - s, c.y()) << QPointF(c.x() - s * 0.3, c.y() + s * 0.8)
                               << QPointF(c.x() + s, c.y() - s * 0.8));
  } else if (shape == "search") {
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(c.x() - s * 0.25, c.y() - s * 0.25), s * 0.6, s * 0.6);
    p.drawLine(QPointF(c.x() + s * 0.2, c.y() + s * 0.2), QPointF(c.x() + s, c.y() + s));
  } else if (shape == "print") {
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(c.x() - s, c.y() - s * 0.3, 2 * s, s * 0.9));
    p.drawRect(QRectF(c.x() - s * 0.6, c.y() - s, 1.2 * s, s * 0.7));
  } else if (shape == "mic") {
    p.drawRoundedRect(QRectF(c.x() - s * 0.35, c.y() - s, s * 0.7, s * 1.3), s * 0.35, s * 0.35);
    p.drawLine(QPointF(c.x(), c.y() + s * 0.5), QPointF(c.x(), c.y() + s));
  } else if (shape == "speaker") {
    QPolygonF poly;
    poly << QPointF(c.x() - s, c.y() - s * 0.35) << QPointF(c.x() - s * 0.4, c.y() - s * 0.35)
         << QPointF(c.x() + s * 0.2, c.y() - s) << QPointF(c.x() + s * 0.2, c.y() + s)
         << QPointF(c.x() - s * 0.4, c.y() + s * 0.35) << QPointF(c.x() - s, c.y() + s * 0.35);
    p.drawPolygon(poly);
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(c.x() - s * 0.2, c.y() - s * 0.7, s * 1.2, s * 1.4), -60 * 16, 120 * 16);
  } else if (shape == "question") {
    QFont f("Liberation Sans");
    f.setPixelSize(static_cast<int>(s * 2.6));
    f.setBold(true);
    p.setFont(f);
    p.drawText(r, Qt::AlignCenter, "?");
  } else if (shape == "book") {
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(c.x() - s, c.y() - s * 0.8, s, s * 1.6));
    p.drawRect(QRectF(c.x(), c.y() - s * 0.8, s, s * 1.6));
  } else if (shape == "letters") {
    QFont f("Liberation Sans");
    f.setPixelSize(static_cast<int>(s * 1.6));
    f.setBold(true);
    p.setFont(f);
    p.drawText(r, Qt::AlignCenter, "Aa");
  } else if (shape == "note") {
    p.drawEllipse(QPointF(c.x() - s * 0.35, c.y() + s * 0.6), s * 0.35, s * 0.28);
    p.drawLine(QPointF(c.x(), c.y() + s * 0.6), QPointF(c.x(), c.y() - s));
    p.drawLine(QPointF(c.x(), c.y() - s), QPointF(c.x() + s * 0.6, c.y() - s * 0.6));
  } else if (shape == "wave") {
    p.setBrush(Qt::NoBrush);
    QPainterPath path(QPointF(c.x() - s, c.y()));
    for (int i = 0; i < 4; ++i) {
      const qreal x0 = c.x() - s + i * s * 0.5;
      path.quadTo(QPointF(x0 + s * 0.25, c.y() + (i % 2 ? s : -s)), QPointF(x0 + s * 0.5, c.y()));
    }
    p.drawPath(path);
  } else {
    p.drawEllipse(c, s * 0.5, s * 0.5);
  }
  p.restore();
}

void DrawCaption(QPainter& p, const QRectF& r, const QString& text, const QColor& fg, int flags, qreal maxPx) {
  if (text.isEmpty()) return;
  QFont f("Liberation Sans");
  f.setBold(true);
  qreal px = std::min(maxPx, r.height() * 0.5);
  for (; px > 7; px -= 1) {
    f.setPixelSize(static_cast<int>(px));
    QFontMetricsF fm(f);
    if (fm.horizontalAdvance(text) <= r.width() - 6) break;
  }
  p.setFont(f);
  p.setPen(fg);
  p.drawText(r.adjusted(3, 0, -3, 0), flags, text);
}

// A line of plain text, as large as fits the rectangle (15 pixels at most).
void DrawTextLine(QPainter& p, const QRectF& r, const QString& text, const QColor& fg) {
  QFont f("Liberation Sans");
  int px = std::min(15, static_cast<int>(r.height() * 0.8));
  for (; px > 7; --px) {
    f.setPixelSize(px);
    if (QFontMetricsF(f).horizontalAdvance(text) <= r.width()) break;
  }
  f.setPixelSize(px);
  p.setFont(f);
  p.setPen(fg);
  p.drawText(r, Qt::AlignVCenter | Qt::AlignLeft, text);
}

// A white box in a sunken frame two pixels wide, just outside `r`, so that
// a borderless control placed on `r` sits in it.
void DrawField(QPainter& p, const QRect& r) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillRect(r.adjusted(-2, -2, 2, 2), Qt::white);
  auto edge = [&](const QRect& box, const QColor& topLeft, const QColor& bottomRight) {
    p.setPen(topLeft);
    p.drawLine(box.topLeft(), box.topRight());
    p.drawLine(box.topLeft(), box.bottomLeft());
    p.setPen(bottomRight);
    p.drawLine(box.bottomLeft(), box.bottomRight());
    p.drawLine(box.topRight(), box.bottomRight());
  };
  edge(r.adjusted(-2, -2, 2, 2), QColor(0x7A, 0x7A, 0x7A), QColor(0xA8, 0xA8, 0xA8));
  edge(r.adjusted(-1, -1, 1, 1), QColor(0x50, 0x50, 0x50), QColor(0xD0, 0xD0, 0xD0));
  p.restore();
}

// Changes whenever the drawing code draws differently, so that every
// picture is drawn again.
const QString kDrawingVersion = QStringLiteral("|drawing 3");

// The colour a strip's corners take: bitmap buttons leave it out.
const QColor kTransparent(0xFF, 0x00, 0xFF);

QColor FrameTint(const QColor& base, int frame, int frames) {
  if (frames <= 1) return base;
  switch (frame) {
    case 0: return base;
    case 1: return base.lighter(125);
    case 2: return frames == 3 ? base.darker(130) : base.darker(125);
    default: return QColor(0xB8, 0xBB, 0xC0);
  }
}

// ---- GIF writer ---------------------------------------------------------

// LZW codes of one frame's pixels (8-bit indexes), packed as data blocks.
QByteArray GifLzw(const QByteArray& pixels) {
  const int minCode = 8, clear = 1 << minCode, end = clear + 1;
  QByteArray out;
  quint32 acc = 0;
  int bits = 0, codeSize = minCode + 1, next = end + 1;
  auto put = [&](int code) {
    acc |= quint32(code) << bits;
    bits += codeSize;
    while (bits >= 8) {
      out.append(char(acc & 0xFF));
      acc >>= 8;
      bits -= 8;
    }
  };
  std::map<std::pair<int, int>, int> table;
  put(clear);
  int prefix = -1;
  for (char ch : pixels) {
    const int c = uchar(ch);
    if (prefix < 0) {
      prefix = c;
      continue;
    }
    auto it = table.find({prefix, c});
    if (it != table.end()) {
      prefix = it->second;
      continue;
    }
    put(prefix);
    if (next < 4096) {
      table[{prefix, c}] = next++;
      if (next > (1 << codeSize) && codeSize < 12) ++codeSize;
    } else {
      put(clear);
      table.clear();
      next = end + 1;
      codeSize = minCode + 1;
    }
    prefix = c;
  }
  if (prefix >= 0) put(prefix);
  put(end);
  if (bits > 0) out.append(char(acc & 0xFF));
  QByteArray blocks;
  blocks.append(char(minCode));
  for (int i = 0; i < out.size(); i += 255) {
    const QByteArray part = out.mid(i, 255);
    blocks.append(char(part.size()));
    blocks.append(part);
  }
  blocks.append(char(0));
  return blocks;
}

// A GIF89a of the strip's frames over one 256-entry palette; `transparent`
// (when valid) becomes the transparent index of every frame.
QByteArray WriteGif(const QImage& strip, int frames, const QColor& transparent) {
  const QImage indexed = strip.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
  QList<QRgb> table = indexed.colorTable();
  while (table.size() < 256) table.append(qRgb(0, 0, 0));
  int key = -1;
  if (transparent.isValid())
    for (int i = 0; i < indexed.colorCount(); ++i)
      if ((indexed.color(i) & 0xFFFFFF) == (transparent.rgb() & 0xFFFFFF)) key = i;
  const int fw = strip.width() / frames, h = strip.height();
  QByteArray b("GIF89a");
  auto u16 = [&](int v) {
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
  };
  u16(fw);
  u16(h);
  b.append(char(0xF7));  // global table of 256 entries
  b.append(char(0));
  b.append(char(0));
  for (int i = 0; i < 256; ++i) {
    b.append(char(qRed(table[i])));
    b.append(char(qGreen(table[i])));
    b.append(char(qBlue(table[i])));
  }
  if (frames > 1) {
    b.append(
        "\x21\xFF\x0B"
        "NETSCAPE2.0"
        "\x03\x01\x00\x00\x00",
        19);
  }
  for (int f = 0; f < frames; ++f) {
    b.append("\x21\xF9\x04", 3);
    b.append(char((key >= 0 ? 1 : 0) | (frames > 1 ? 2 << 2 : 0)));
    u16(frames > 1 ? 4 : 0);
    b.append(char(key >= 0 ? key : 0));
    b.append(char(0));
    b.append(char(0x2C));
    u16(0);
    u16(0);
    u16(fw);
    u16(h);
    b.append(char(0));
    QByteArray pixels;
    pixels.reserve(fw * h);
    for (int y = 0; y < h; ++y) pixels.append(reinterpret_cast<const char*>(indexed.constScanLine(y)) + f * fw, fw);
    b.append(GifLzw(pixels));
  }
  b.append(char(0x3B));
  return b;
}

void DrawPicture(const QStringList& f) {
  if (f.size() < 5) Fail("bad picture line: " + f.join('|'));
  const QString rel = f[0];
  const QString recipe = QString::fromLatin1(
      QCryptographicHash::hash((f.join('|') + kDrawingVersion).toUtf8(), QCryptographicHash::Sha1).toHex());
  if (g_cache[rel] == recipe && QFileInfo::exists(g_out + "/" + rel)) return;
  g_cache[rel] = recipe;
  const int w = f[1].toInt(), h = f[2].toInt(), frames = std::max(1, f[3].toInt());
  const QString kind = f[4];
  const QString caption = f.value(5);
  const QColor colour = PaletteColour(f.value(6, "sky"));
  if (w <= 0 || h <= 0 || w % frames != 0) Fail(rel + ": width must be a positive multiple of the frame count");
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(kind == "bg" || kind == "plain" || kind == "grey" ? colour : QColor(0xFF, 0xFF, 0xFF));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  const int fw = w / frames;
  for (int i = 0; i < frames; ++i) {
    const QRectF r(i * fw, 0, fw, h);
    const QColor tint = FrameTint(colour, i, frames);
    if (kind == "strip") {
      QLinearGradient g(r.topLeft(), r.bottomLeft());
      g.setColorAt(0, colour);
      g.setColorAt(1, Qt::white);
      p.fillRect(r, g);
    } else if (kind == "masked") {
      p.fillRect(r, kTransparent);
      p.setRenderHint(QPainter::Antialiasing, false);
      p.setPen(QPen(tint.darker(150), 1));
      p.setBrush(tint);
      p.drawEllipse(r.adjusted(2, 2, -3, -3));
      p.setRenderHint(QPainter::Antialiasing, true);
      DrawCaption(p, r.adjusted(4, 4, -4, -4), caption, Qt::white, Qt::AlignCenter, 20);
    } else if (kind == "bg" || kind == "grey") {
      QLinearGradient g(r.topLeft(), r.bottomLeft());
      g.setColorAt(0, colour.lighter(140));
      g.setColorAt(1, colour);
      p.fillRect(r, g);
      p.setPen(QPen(colour.darker(115), 1));
      for (int y = 40; y < h; y += 48) p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
      if (!caption.isEmpty()) {
        p.fillRect(QRectF(r.left(), r.top(), r.width(), std::min<qreal>(64, h / 4.0)), colour.darker(160));
        DrawCaption(p, QRectF(r.left() + 16, r.top(), r.width() - 32, std::min<qreal>(64, h / 4.0)), caption, Qt::white,
                    Qt::AlignVCenter | Qt::AlignLeft, 34);
      }
    } else if (kind == "header") {
      QLinearGradient g(r.topLeft(), r.topRight());
      g.setColorAt(0, colour.darker(140));
      g.setColorAt(1, colour);
      p.fillRect(r, g);
      DrawCaption(p, r.adjusted(10, 0, -10, 0), caption, Qt::white, Qt::AlignVCenter | Qt::AlignLeft, 28);
    } else if (kind == "button") {
      // The corners take the strip's transparent colour (the bottom-left
      // pixel); the outline is drawn without smoothing so that no blend of
      // the two colours shows at the edge.
      p.fillRect(r, kTransparent);
      QRectF b = r.adjusted(1, 1, -2, -2);
      if (frames >= 3 && i == 2) b.translate(1, 1);
      p.setRenderHint(QPainter::Antialiasing, false);
      p.setPen(QPen(tint.darker(150), 1));
      p.setBrush(tint);
      p.drawRoundedRect(b, std::min<qreal>(8, h / 4.0), std::min<qreal>(8, h / 4.0));
      p.setRenderHint(QPainter::Antialiasing, true);
      DrawCaption(p, b, caption, Qt::white, Qt::AlignCenter, 18);
    } else if (kind.startsWith("icon:")) {
      p.fillRect(r, kTransparent);
      const qreal d = std::min(r.width(), r.height()) - 3;
      QRectF b(r.center().x() - d / 2, r.center().y() - d / 2, d, d);
      if (frames >= 3 && i == 2) b.translate(1, 1);
      p.setRenderHint(QPainter::Antialiasing, false);
      p.setPen(QPen(tint.darker(150), 1));
      p.setBrush(tint);
      p.drawEllipse(b);
      p.setRenderHint(QPainter::Antialiasing, true);
      // Whatever the icon draws stays on the face: a smoothed edge that
      // reached the corners would blend with the transparent colour into a
      // fringe that is no longer left out.
      QPainterPath face;
      face.addEllipse(b.adjusted(1.5, 1.5, -1.5, -1.5));
      p.setClipPath(face);
      DrawIcon(p, kind.mid(5), b, Qt::white);
      p.setClipping(false);
    } else if (kind == "window") {
      // A dark edge and a band inside it, square to the corners.
      p.fillRect(r, colour.darker(170));
      p.fillRect(r.adjusted(1, 1, -1, -1), colour.darker(125));
      p.fillRect(r.adjusted(3, 3, -3, -3), colour);
    } else if (kind == "tile") {
      p.fillRect(r, colour.lighter(170));
      p.setPen(QPen(colour.darker(130), 3));
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(r.adjusted(3, 3, -3, -3), 10, 10);
      DrawCaption(p, r.adjusted(8, 8, -8, -8), caption, colour.darker(160), Qt::AlignCenter | Qt::TextWordWrap, 30);
    } else {  // plain
      p.fillRect(r, tint);
      DrawCaption(p, r, caption, colour.lightness() > 140 ? QColor(0x20, 0x20, 0x20) : QColor(Qt::white),
                  Qt::AlignCenter, 24);
    }
  }
  for (QString panel : f.value(7).split(';', Qt::SkipEmptyParts)) {
    panel = panel.trimmed();
    QString item = "panel";
    static const QRegularExpression kindPrefix("^([a-z]+):");
    if (const auto m = kindPrefix.match(panel); m.hasMatch()) {
      item = m.captured(1);
      panel = panel.mid(m.capturedLength());
    }
    const QStringList v = panel.split(',');
    if (v.size() < (item == "field" ? 4 : 5)) Fail(rel + ": bad " + item + " " + panel);
    const QRectF r(v[0].toDouble(), v[1].toDouble(), v[2].toDouble(), v[3].toDouble());
    if (item == "field") {
      DrawField(p, r.toRect());
      continue;
    }
    if (item == "text") {
      DrawTextLine(p, r, v.mid(5).join(',').trimmed(), PaletteColour(v[4].trimmed()));
      continue;
    }
    if (item != "panel") Fail(rel + ": unknown item " + item);
    const QColor pc = PaletteColour(v[4].trimmed());
    p.setPen(QPen(pc.darker(140), 2));
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, pc.lighter(120));
    g.setColorAt(1, pc.darker(110));
    p.setBrush(g);
    p.drawRoundedRect(r, 14, 14);
    const QString cap = v.mid(5).join(',').trimmed();
    DrawCaption(p, QRectF(r.left() + 8, r.top() + 12, r.width() - 16, 48), cap, Qt::white, Qt::AlignCenter, 30);
  }
  p.end();
  const QString suffix = QFileInfo(rel).suffix().toLower();
  QByteArray bytes;
  const QString full = g_out + "/" + rel;
  QDir().mkpath(QFileInfo(full).absolutePath());
  const QString tmp = full + ".new";
  if (suffix == "gif") {
    WriteIfChanged(rel, WriteGif(img, frames, kind == "masked" ? kTransparent : QColor()));
    return;
  }
  QImage out = img;
  if (kind == "grey") out = img.convertToFormat(QImage::Format_Grayscale8);
  if (suffix == "png" && kind == "masked") {
    // A palette picture whose transparent colour has alpha 0.
    out = img.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    for (int i = 0; i < out.colorCount(); ++i)
      if ((out.color(i) & 0xFFFFFF) == (kTransparent.rgb() & 0xFFFFFF)) out.setColor(i, kTransparent.rgb() & 0xFFFFFF);
  }
  const char* format = suffix == "jpg" || suffix == "jpeg" ? "JPG" : suffix == "png" ? "PNG" : "BMP";
  if (!out.save(tmp, format, 90)) Fail("cannot save " + full);
  QFile t(tmp);
  t.open(QIODevice::ReadOnly);
  bytes = t.readAll();
  t.close();
  QFile::remove(tmp);
  WriteIfChanged(rel, bytes);
}

// ---- sounds -----------------------------------------------------------

QByteArray SilentWave(int ms) {
  const int rate = 22050, samples = rate * ms / 1000;
  QByteArray b;
  auto u32 = [&](quint32 v) {
    for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [&](quint16 v) {
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
  };
  b.append("RIFF");
  u32(36 + samples * 2);
  b.append("WAVEfmt ");
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  b.append("data");
  u32(samples * 2);
  b.append(QByteArray(samples * 2, '\0'));
  return b;
}

void Speak(const QStringList& f, const QString& espeak) {
  if (f.size() < 3) Fail("bad sound line: " + f.join('|'));
  const QString rel = f[0], voice = f[1], text = f[2];
  const QString recipe = QString::fromLatin1(
      QCryptographicHash::hash((voice + "|" + text + (espeak.isEmpty() ? "|silent" : "|spoken")).toUtf8(),
                               QCryptographicHash::Sha1)
          .toHex());
  const QString full = g_out + "/" + rel;
  if (g_cache[rel] == recipe && QFileInfo::exists(full)) return;
  if (espeak.isEmpty()) {
    WriteIfChanged(rel, SilentWave(300));
  } else {
    QDir().mkpath(QFileInfo(full).absolutePath());
    const QString tmp = full + ".new";
    QProcess pr;
    pr.start(espeak, {"-v", voice, "-s", "150", "-w", tmp, text});
    if (!pr.waitForFinished(60000) || pr.exitCode() != 0) Fail("espeak-ng failed for " + rel);
    QFile t(tmp);
    t.open(QIODevice::ReadOnly);
    const QByteArray bytes = t.readAll();
    t.close();
    QFile::remove(tmp);
    WriteIfChanged(rel, bytes);
  }
  g_cache[rel] = recipe;
}

void LoadCache() {
  QFile f(g_out + "/.mkcourse-cache");
  if (!f.open(QIODevice::ReadOnly)) return;
  for (const QByteArray& line : f.readAll().split('\n')) {
    const int tab = line.indexOf('\t');
    if (tab > 0) g_cache[QString::fromUtf8(line.left(tab))] = QString::fromUtf8(line.mid(tab + 1));
  }
}

void SaveCache() {
  QByteArray b;
  for (const auto& [k, v] : g_cache) b += k.toUtf8() + '\t' + v.toUtf8() + '\n';
  WriteIfChanged(".mkcourse-cache", b);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: lexavo_mkcourse OUT LAYER...\n");
    return 2;
  }
  g_out = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(g_out);
  LoadCache();
  const QString espeak = QStandardPaths::findExecutable("espeak-ng");
  if (espeak.isEmpty()) std::fprintf(stderr, "mkcourse: espeak-ng not found; sounds will be silent\n");
  for (int i = 2; i < argc; ++i) ReadCodePages(QString::fromLocal8Bit(argv[i]));
  for (int i = 2; i < argc; ++i) {
    const QString layer = QString::fromLocal8Bit(argv[i]);
    CopyTree(layer);
    for (const QString& line : ReadManifests(layer, "pictures*.txt")) {
      QStringList f = line.split('|');
      for (QString& s : f) s = s.trimmed();
      DrawPicture(f);
    }
    for (const QString& line : ReadManifests(layer, "sounds*.txt")) {
      QStringList f = line.split('|');
      for (QString& s : f) s = s.trimmed();
      Speak(f, espeak);
    }
  }
  SaveCache();
  std::printf("mkcourse: %s ready (%d files written)\n", qPrintable(g_out), g_written);
  return 0;
}
