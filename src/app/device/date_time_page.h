#pragma once

#include "qprot_datetime.h"

#include <QWidget>

class QDateEdit;
class QTimeEdit;

namespace qvs::app {

class IPropertiesHost;

// The "Date && Time" page of the device properties: the gateway's clock, set from the fields.
class TDateTimePage : public QWidget {
    Q_OBJECT
public:
    explicit TDateTimePage(IPropertiesHost& host, QWidget* parent = nullptr);

    void ShowTime(LocalDateTime value);
    QWidget* FirstField() const;

    // The button's handler.
    void ConfigureDateTime();

private:
    IPropertiesHost& m_host;
    QDateEdit* m_dteDate;
    QTimeEdit* m_dteTime;
};

}  // namespace qvs::app
