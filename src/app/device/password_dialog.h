#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace qvs::app {

// Asks for the gateway's current administrator password.
class TfrmPassword : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPassword(QWidget* parent = nullptr);
    QString Password() const;
    // The "Remember until QVS closes" box, offered when connecting only; unticked at each opening.
    void OfferRemember(bool offered);
    bool Remember() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* m_password;
    QCheckBox* m_remember;
};

}  // namespace qvs::app
