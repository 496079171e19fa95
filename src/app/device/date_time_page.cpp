/*
 * The gateway-clock page: a date editor, a time editor, a Now button and a Set button. ShowTime
 * fills both editors from a gateway time. Now replaces only the time with the local current time.
 * Set hands a write of the combined value to the host's RunWrite.
 */
#include "device/date_time_page.h"

#include "common/app_texts.h"
#include "device/properties_host.h"
#include "device/properties_widgets.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QTimeEdit>

namespace qvs::app {

using namespace properties;

TDateTimePage::TDateTimePage(IPropertiesHost& host, QWidget* parent) : QWidget(parent), m_host(host)
{
    setObjectName("tsDateTime");
    auto* dateText = new QLabel(texts::kDateTimeText, this);
    dateText->setWordWrap(true);
    m_dteDate = new QDateEdit(this);
    m_dteDate->setObjectName("dteDate");
    m_dteDate->setCalendarPopup(true);
    m_dteDate->setDisplayFormat("yyyy-MM-dd");
    m_dteTime = new QTimeEdit(this);
    m_dteTime->setObjectName("dteTime");
    m_dteTime->setDisplayFormat("HH:mm:ss");
    auto* btnSetDateTime = Button(this, "btnSetDateTime", texts::kSetDateTime);
    auto* btnNow = Button(this, "btnNow", texts::kNow);
    auto* grid = new QGridLayout(this);
    grid->addWidget(dateText, 0, 0, 1, 3);
    grid->addWidget(Label(this, texts::kLabelKavroDate, m_dteDate), 1, 0);
    grid->addWidget(m_dteDate, 1, 1);
    grid->addWidget(Label(this, texts::kLabelKavroTime, m_dteTime), 2, 0);
    grid->addWidget(m_dteTime, 2, 1);
    grid->addWidget(btnNow, 2, 2);
    grid->addWidget(btnSetDateTime, 3, 1, 1, 2, Qt::AlignRight);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(3, 1);

    connect(btnSetDateTime, &QPushButton::clicked, this, &TDateTimePage::ConfigureDateTime);
    // Only the time changes; the date field keeps whatever it held.
    connect(btnNow, &QPushButton::clicked, this, [this] { m_dteTime->setTime(ToQt(CurrentLocalDateTime()).time()); });
}

void TDateTimePage::ShowTime(LocalDateTime value)
{
    const QDateTime time = ToQt(value);
    m_dteDate->setDate(time.date());
    m_dteTime->setTime(time.time());
}

QWidget* TDateTimePage::FirstField() const
{
    return m_dteDate;
}

void TDateTimePage::ConfigureDateTime()
{
    // The host's target and the combined date and time are captured by value when the button is
    // clicked. The job therefore sends those values and never reads the page's widgets.
    m_host.RunWrite([target = m_host.Target(), value = FromQt(m_dteDate->date(), m_dteTime->time())](
                        IPacketExchange& exchange, IProgressObserver& progress, const StopToken& stop) {
        return SetKavroDateTime(exchange, target, value, &progress, stop);
    });
}

}  // namespace qvs::app
