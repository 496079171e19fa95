#pragma once

#include <initializer_list>

class QCheckBox;
class QComboBox;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

// What the tag editors of every flavour build alike: their pages (a titled group each), the
// "Value" page (read-only and write limits) and the "Scale" page (scale and its factors).
namespace qvs::app::tag_pages {

// The editor's frame: its pages (empty) above OK, the default button, and Cancel, which rejects.
struct TEditorFrame {
    QTabWidget* Pages = nullptr;
    QPushButton* Ok = nullptr;
};
TEditorFrame BuildEditorFrame(QDialog* dialog);

// A caption named `name` for the field it stands before.
QLabel* BuddyLabel(QWidget* parent, const char* name, const char* text, QWidget* buddy);
void SetEnabled(bool enabled, std::initializer_list<QWidget*> widgets);
// A page of the editor holding one titled group; the group.
QGroupBox* AddPage(QTabWidget* pages, const char* name, const char* caption, const char* groupTitle);

struct TValuePage {
    QCheckBox* ReadOnly = nullptr;
    QCheckBox* WriteLimits = nullptr;
    QLineEdit* MinWrite = nullptr;
    QLineEdit* MaxWrite = nullptr;
    QLabel* MinWriteLabel = nullptr;
    QLabel* MaxWriteLabel = nullptr;
};
// The limits take numbers only (typing filters owned by `dialog`).
TValuePage AddValuePage(QTabWidget* pages, QWidget* dialog);

struct TScalePage {
    QComboBox* Scale = nullptr;
    QLineEdit* FactorA = nullptr;
    QLineEdit* FactorB = nullptr;
    QLabel* ScaleLabel = nullptr;
    QLabel* FactorALabel = nullptr;
    QLabel* FactorBLabel = nullptr;
};
TScalePage AddScalePage(QTabWidget* pages, QWidget* dialog);

}  // namespace qvs::app::tag_pages
