/*
 * Builds the widgets that all tag editors share: the tab frame with OK and Cancel below it, pages
 * that each hold one titled group box, and the value and scale pages. Those two pages return their
 * controls in structs for the dialog to connect and to enable or disable. Each control gets an
 * object name, so it can later be found by name, as the dialog's failure display does with
 * findChild. Number key filters limit what can be typed into the numeric fields.
 */
#include "config/tag_editor_pages.h"

#include "common/button_row.h"
#include "common/key_filters.h"
#include "common/widget_building.h"
#include "config/config_window_texts.h"
#include "tag_lists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qvs::app::tag_pages {

namespace t = texts::modbus_editor;

using namespace widgets;

// Only the OK button is handed back, so that the dialog can run its checks before accepting; the
// button box sits under the tabs.
TEditorFrame BuildEditorFrame(QDialog* dialog)
{
    TEditorFrame frame;
    frame.Pages = Named(new QTabWidget(dialog), "pgcTag");
    const OkCancelButtons buttons = OkCancel(dialog);
    frame.Ok = buttons.Ok;
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(frame.Pages);
    layout->addWidget(buttons.Box);
    return frame;
}

QLabel* BuddyLabel(QWidget* parent, const char* name, const char* text, QWidget* buddy)
{
    auto* label = Named(new QLabel(Text(text), parent), name);
    // The buddy lets the label's mnemonic move focus to its field.
    label->setBuddy(buddy);
    return label;
}

void SetEnabled(bool enabled, std::initializer_list<QWidget*> widgets)
{
    for (QWidget* widget : widgets) widget->setEnabled(enabled);
}

QGroupBox* AddPage(QTabWidget* pages, const char* name, const char* caption, const char* groupTitle)
{
    // The page widget carries the object name and holds one group box that fills it; callers lay
    // out their controls inside the returned group.
    auto* page = Named(new QWidget(pages), name);
    auto* group = new QGroupBox(Text(groupTitle), page);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(group);
    pages->addTab(page, Text(caption));
    return group;
}

TValuePage AddValuePage(QTabWidget* pages, QWidget* dialog)
{
    QGroupBox* group = AddPage(pages, "tbsValue", t::kPageValue, t::kGroupValue);
    TValuePage p;
    p.ReadOnly = Named(new QCheckBox(Text(t::kReadOnly), group), "chkReadOnly");
    p.WriteLimits = Named(new QCheckBox(Text(t::kWriteLimits), group), "chkWriteLimits");
    p.MinWrite = Field(group, "txtMinWrite");
    p.MaxWrite = Field(group, "txtMaxWrite");
    // One Number filter serves both write limit fields.
    TypedKeyFilter* number = TypedKeyFilter::Number(dialog);
    number->Attach(p.MinWrite);
    number->Attach(p.MaxWrite);
    p.MinWriteLabel = BuddyLabel(group, "lblMinWrite", t::kMinWrite, p.MinWrite);
    p.MaxWriteLabel = BuddyLabel(group, "lblMaxWrite", t::kMaxWrite, p.MaxWrite);

    auto* grid = new QGridLayout(group);
    grid->addWidget(p.ReadOnly, 0, 0, 1, 2);
    grid->addWidget(p.WriteLimits, 1, 0, 1, 2);
    grid->addWidget(p.MinWriteLabel, 2, 0);
    grid->addWidget(p.MinWrite, 2, 1);
    grid->addWidget(p.MaxWriteLabel, 3, 0);
    grid->addWidget(p.MaxWrite, 3, 1);
    // The stretch on row 4, below the last control, keeps the controls at the top.
    grid->setRowStretch(4, 1);
    return p;
}

TScalePage AddScalePage(QTabWidget* pages, QWidget* dialog)
{
    QGroupBox* group = AddPage(pages, "tbsScale", t::kPageScale, t::kGroupScale);
    TScalePage p;
    // The list's items come from lists::kScale; the dialog stores the chosen index in
    // Fields().Scale.
    p.Scale = List(group, "cboScale", lists::kScale);
    p.FactorA = Field(group, "txtFactorA");
    p.FactorB = Field(group, "txtFactorB");
    // One Number filter serves both factor fields, as on the value page.
    TypedKeyFilter* number = TypedKeyFilter::Number(dialog);
    number->Attach(p.FactorA);
    number->Attach(p.FactorB);
    p.ScaleLabel = BuddyLabel(group, "lblScale", t::kScale, p.Scale);
    p.FactorALabel = BuddyLabel(group, "lblFactorA", t::kFactorA, p.FactorA);
    p.FactorBLabel = BuddyLabel(group, "lblFactorB", t::kFactorB, p.FactorB);

    auto* grid = new QGridLayout(group);
    grid->addWidget(p.ScaleLabel, 0, 0);
    grid->addWidget(p.Scale, 0, 1);
    grid->addWidget(p.FactorALabel, 1, 0);
    grid->addWidget(p.FactorA, 1, 1);
    grid->addWidget(p.FactorBLabel, 2, 0);
    grid->addWidget(p.FactorB, 2, 1);
    grid->setRowStretch(3, 1);
    return p;
}

}  // namespace qvs::app::tag_pages
