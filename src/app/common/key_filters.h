#pragma once

#include <QObject>
#include <QString>

class QLineEdit;
class QWidget;

namespace qvs::app {

class IPrompts;

// Drops typed characters that a field does not take; keys that type nothing (arrows, Delete,
// shortcuts) pass. One filter object serves any number of fields.
class TypedKeyFilter : public QObject {
public:
    // `allowed` lists the characters the field takes; backspace always passes.
    TypedKeyFilter(QString allowed, QObject* parent);

    // Digits 0 to 9 only.
    static TypedKeyFilter* Digits(QObject* parent);
    // Digits, ",", "-", "." and the user's decimal separator.
    static TypedKeyFilter* Number(QObject* parent);

    void Attach(QWidget* field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_allowed;
};

// Refuses what is typed, pasted, dropped or composed into a field when it holds a character
// outside Latin-1 (a kvr file and a gateway take those only): the error names the character, and
// the field keeps what it held.
void RefuseOutsideLatin1WhereTyped(IPrompts& prompts, QLineEdit* field);

}  // namespace qvs::app
