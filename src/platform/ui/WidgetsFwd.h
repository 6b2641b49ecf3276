#pragma once
// Declarations of the widgets a window's header holds pointers to.

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class FlexGrid;
}
