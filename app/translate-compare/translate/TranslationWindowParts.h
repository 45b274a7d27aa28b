// What the translation windows share: the language list under a field, the starting
// language, the painted parts (combo field, close box, spinner) and the clipboard rule.
#pragma once

#include <QColor>
#include <QRect>
#include <QString>

#include <utility>
#include <vector>

class QPainter;
class QWidget;

namespace translate {

// A colour of the theme's palette by slot; grey without a theme.
QColor ThemeSlot(int slot);
// The texts a dialog paints itself, by control id: the language pack's texts of the dialog,
// else the English ones given. Each becomes a hidden label of the dialog, so that a later
// localisation of the dialog finds it too.
using DialogText = std::pair<int, const char*>;
std::vector<QString> PaintedTexts(QWidget* dialog, int dialogId, const std::vector<DialogText>& english);

// The interface language's key, English (10) when none is set.
int StartLanguageKey();
// Offers every language but "Auto detect" under the field (client rectangle of the owner);
// the key chosen, or -1 when the list was dismissed.
int PickLanguage(QWidget* owner, const QRect& field, int currentKey);
// A rounded field with the text and the drop-down mark.
void DrawComboField(QPainter& painter, const QRect& field, const QString& text, bool hovered);
// The 24 x 24 close box at the top right of a client area of that width.
QRect CloseBoxRect(int clientWidth);
void DrawCloseBox(QPainter& painter, const QRect& box, bool hovered);
// A turning ring: a thin circle with a half arc from the angle (degrees).
void DrawSpinner(QPainter& painter, const QRect& box, int angle);
// Puts the text on the clipboard; an empty text leaves the clipboard as it was.
void PutTextOnClipboard(const QString& text);

}  // namespace translate
