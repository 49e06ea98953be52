// The small pictures of the choice screens, drawn once: the answer boxes
// (not ticked, ticked, wrong) and the exclamation mark.
#pragma once
#include <QImage>

enum class ChoiceBox { Normal, Checked, Bad };
QImage ChoiceBoxPicture(ChoiceBox kind);
QImage ExclamationPicture();
