#pragma once

#include "tag_list.h"
#include "tag_values.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qvs::app {

class IPrompts;

// "Write new Value": ON/OFF for a digital tag, otherwise the edit "New Tag Value" filtered by
// the kind. OK converts the input in the user's number format; an input that does not convert
// is reported and the dialog stays open.
class TfrmWriteValue : public QDialog {
    Q_OBJECT
public:
    explicit TfrmWriteValue(IPrompts& prompts, QWidget* parent = nullptr);

    // Before showing: the tag's name (the group caption), its kind and the value to start from.
    void SetTag(const QString& name, monitor::TagKind kind, const monitor::TWriteValue& initial);
    // The converted input, after OK.
    const monitor::TWriteValue& Value() const { return m_value; }
    monitor::TagKind Kind() const { return m_kind; }

private:
    void btnOkClick();

    IPrompts& m_prompts;
    monitor::TagKind m_kind = monitor::TagKind::Integer;
    monitor::TWriteValue m_value;
    QGroupBox* m_grpTag;
    QRadioButton* m_rdoOn;
    QRadioButton* m_rdoOff;
    QLabel* m_lblValue;
    QLineEdit* m_txtValue;
    QObject* m_integerFilter;
    QObject* m_realFilter;
    QPushButton* m_btnOk;
    QPushButton* m_btnCancel;
};

}  // namespace qvs::app
