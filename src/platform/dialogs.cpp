#include "platform/dialogs.h"

#include <QApplication>
#include <QMessageBox>

#include <algorithm>

namespace platform {
namespace {
MessageHandler& Handler() {
  static MessageHandler h;
  return h;
}

bool Dispatch(Message m, QWidget* parent) {
  m.text = CutLongRuns(m.text);
  if (Handler()) return Handler()(m);
  if (!qApp) return m.kind != MessageKind::Question;
  switch (m.kind) {
    case MessageKind::Information:
      QMessageBox::information(parent, m.caption, m.text);
      return true;
    case MessageKind::Warning:
      QMessageBox::warning(parent, m.caption, m.text);
      return true;
    case MessageKind::Error:
      QMessageBox::critical(parent, m.caption, m.text);
      return true;
    case MessageKind::Question:
      return QMessageBox::question(parent, m.caption, m.text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
  }
  return false;
}
}  // namespace

QString MessageText(std::string_view bytes) {
  QString out;
  out.reserve(static_cast<qsizetype>(bytes.size()));
  auto escape = [&](unsigned char b) {
    out += QStringLiteral("\\x") + QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
  };
  size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      if ((b < 0x20 && b != '\n') || b == 0x7F)
        escape(b);
      else
        out += QChar(b);
      ++i;
      continue;
    }
    // The length of a well-formed UTF-8 sequence that starts here, or 0.
    size_t len = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
    if (len && i + len <= bytes.size()) {
      const QString piece = QString::fromUtf8(bytes.data() + i, static_cast<qsizetype>(len));
      // The decoder marks a malformed sequence with U+FFFD.
      if (!piece.contains(QChar::ReplacementCharacter)) {
        out += piece;
        i += len;
        continue;
      }
    }
    escape(b);
    ++i;
  }
  return out;
}

namespace {

// Whether the backslash at `at` starts "\xNN", a raw byte as MessageText
// writes it, rather than a folder separator.
bool IsByteEscape(QStringView run, qsizetype at) {
  auto hex = [&](qsizetype i) {
    return i < run.size() && ((run[i] >= u'0' && run[i] <= u'9') || (run[i] >= u'A' && run[i] <= u'F'));
  };
  return at + 1 < run.size() && run[at + 1] == u'x' && hex(at + 2) && hex(at + 3);
}

// The first `n` characters of a run, and its last `n`, never half of a
// character that takes two.
QStringView Head(QStringView run, qsizetype n) {
  if (n < run.size() && run[n].isLowSurrogate()) --n;
  return run.first(n);
}
QStringView Tail(QStringView run, qsizetype n) {
  qsizetype from = run.size() - n;
  if (from > 0 && run[from].isLowSurrogate()) ++from;
  return run.sliced(from);
}

// The characters kept of the start of a file's name cut in the middle; the
// rest of the limit keeps its end, the file's own name.
constexpr qsizetype kNameHead = 30;

void AppendRun(QString& out, QStringView run) {
  if (run.size() <= kMessageRunLimit) {
    out += run;
    return;
  }
  bool slash = false, backslash = false;
  qsizetype piece = 0, longestPiece = 0;
  for (qsizetype i = 0; i < run.size(); ++i) {
    if (run[i] == u'/') {
      slash = true;
      piece = 0;
      continue;
    }
    if (run[i] == u'\\' && !IsByteEscape(run, i)) backslash = true;
    longestPiece = std::max(longestPiece, ++piece);
  }
  // The box breaks a line after a slash, so a path of slashes whose
  // folders are not over-long keeps every character.
  if (slash && longestPiece <= kMessageRunLimit) {
    out += run;
    return;
  }
  if (slash || backslash) {
    out += Head(run, kNameHead);
    out += QChar(0x2026);
    out += Tail(run, kMessageRunLimit - kNameHead);
    return;
  }
  out += Head(run, kMessageRunLimit);
  out += QChar(0x2026);
}

}  // namespace

QString CutLongRuns(const QString& text) {
  QString out;
  out.reserve(text.size());
  qsizetype start = 0;
  for (qsizetype i = 0; i <= text.size(); ++i) {
    if (i < text.size() && !text[i].isSpace()) continue;
    AppendRun(out, QStringView(text).sliced(start, i - start));
    if (i < text.size()) out += text[i];
    start = i + 1;
  }
  return out;
}

MessageHandler SetMessageHandler(MessageHandler handler) {
  MessageHandler old = std::move(Handler());
  Handler() = std::move(handler);
  return old;
}

void ShowMessage(const QString& text, MessageKind kind, const QString& caption, QWidget* parent) {
  Dispatch(Message{kind, caption, text}, parent);
}

bool AskYesNo(const QString& text, const QString& caption, QWidget* parent) {
  return Dispatch(Message{MessageKind::Question, caption, text}, parent);
}

}  // namespace platform
