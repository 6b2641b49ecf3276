#pragma once
// Keys typed at a window while what an earlier key started is still on its way (a picker that
// opens once the event loop runs again): a quick typist's next keys would otherwise act on
// the window behind it. While a TypeAhead lives, every key pressed in the window is taken
// from it and kept, in order, for what opens:
//
//   auto* ahead = new ui::TypeAhead(window);
//   QTimer::singleShot(0, window, [ahead] {
//       ahead->Stop();                               // the window takes its keys again
//       picker.box->setText(ahead->Text(start));     // the characters typed meanwhile
//       ahead->PostRest();                           // Enter, Escape, ... after them
//       picker.exec();
//       delete ahead;
//   });

#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

class QWidget;

namespace ui {

class TypeAhead : public QObject {
public:
    explicit TypeAhead(QWidget* window);
    ~TypeAhead() override;
    // No more keys are taken; those taken are kept. Keys the window system has queued by then
    // are taken first, so every key typed before Stop is among them.
    void Stop();

    // The start text with the typing kept added: each character typed, Backspace taking the
    // last one off, up to the first other key (Enter, Escape, an arrow, a function key).
    QString Text(const QString& start) const;
    // That first other key and every key after it, given back to the window system ahead of
    // the keys typed since: they reach whatever has the focus when the event loop gets to them
    // (the picker once it is up, the cell after it), in order.
    void PostRest() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Key {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
    };
    // Whether the key is typing: a printable character or Backspace.
    static bool Typing(const Key& k);

    QPointer<QWidget> window_;
    std::vector<Key> keys_;
    bool stopped_ = false;
};

} // namespace ui
