#pragma once
// Controls placed as a window's layout gives them, in twips (ui::TwipsToPixels).

#include "platform/ui/Form.h"

#include <QLabel>
#include <QPushButton>
#include <QString>

namespace ui {

// The control under its object name, at left and top, width by height.
template <class W>
W* PlaceAt(W* w, const char* name, int left, int top, int width, int height)
{
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
    return w;
}

// A one-line caption (225 twips high) at left and top.
inline QLabel* LabelAt(QWidget* parent, const QString& text, int left, int top, int width, const char* name = "")
{
    return PlaceAt(new QLabel(text, parent), name, left, top, width, 225);
}

// Push buttons placed one after another along a row, each width by height, `step` apart:
//   ui::ButtonRowAt button(this, 60, 6100, 1095, 405, 1125);
//   CmdNew = button("CmdNew", "&New");
class ButtonRowAt {
public:
    ButtonRowAt(QWidget* parent, int left, int top, int width, int height, int step)
        : parent_(parent), left_(left), top_(top), width_(width), height_(height), step_(step)
    {
    }
    QPushButton* operator()(const char* name, const char* caption)
    {
        QPushButton* b = PlaceAt(new QPushButton(QString::fromLatin1(caption), parent_), name, left_, top_, width_, height_);
        left_ += step_;
        return b;
    }

private:
    QWidget* parent_;
    int left_, top_, width_, height_, step_;
};

// The window's size.
inline void ResizeTwips(QWidget* w, int width, int height)
{
    w->resize(TwipsToPixels(width), TwipsToPixels(height));
}

} // namespace ui
