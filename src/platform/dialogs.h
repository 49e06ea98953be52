// Plain message boxes and yes/no questions on Qt.
//
// Tests (and anything else that must not block) can install a handler that
// receives every message instead of a modal box and gives the answer.
#pragma once
#include <QString>
#include <functional>
#include <string_view>

class QWidget;

namespace platform {

enum class MessageKind { Information, Warning, Error, Question };

struct Message {
  MessageKind kind;
  QString caption;
  QString text;
};

// Returns true for "yes"/"OK". Installed handler wins over the real box.
using MessageHandler = std::function<bool(const Message&)>;

// Replaces the handler; returns the previous one. An empty handler means the
// real modal boxes.
MessageHandler SetMessageHandler(MessageHandler handler);

// The text of a message box from bytes of ours (an error's text, a file
// name): UTF-8 is read as UTF-8; a byte that is no part of it, and every
// control character but the line break, is written as \xNN, so that raw
// bytes of a damaged file show as readable characters.
QString MessageText(std::string_view bytes);

// The longest run of characters without a blank that a message box shows
// whole, so that no box grows wider than the screen. A longer run is cut
// and ends with "…", but a file's name keeps what names the file: a path
// in slashes stays whole (the box breaks its lines after the slashes) as
// long as no folder's name is itself over-long; any other path (in
// backslashes, which the box does not break at) keeps its start and its
// end, the file's own name, with "…" between them. A run with no
// separator (a damaged line's text) keeps its start.
constexpr int kMessageRunLimit = 90;
// A message's text with every over-long run cut as above (ShowMessage and
// AskYesNo do this to every text they show).
QString CutLongRuns(const QString& text);

void ShowMessage(const QString& text, MessageKind kind = MessageKind::Information,
                 const QString& caption = QStringLiteral("Lexavo"), QWidget* parent = nullptr);
bool AskYesNo(const QString& text, const QString& caption = QStringLiteral("Lexavo"), QWidget* parent = nullptr);

}  // namespace platform
