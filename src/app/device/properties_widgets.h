/*
 * Small builders shared by the property pages: fields of one length (optionally masked), buttons
 * that never become the default, labels with buddies, and conversions between LocalDateTime and Qt
 * dates.
 */
#pragma once

#include "common/widget_building.h"
#include "qprot_datetime.h"

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The small widget helpers the pages of the device properties dialog share.
namespace qvs::app::properties {

inline constexpr int kFieldLength = 20;

inline QLineEdit* Field(QWidget* parent, const char* name, bool password = false)
{
    QLineEdit* field = widgets::Field(parent, name, kFieldLength);
    if (password)
        widgets::MaskWithStars(field);
    return field;
}

inline QPushButton* Button(QWidget* parent, const char* name, const char* caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Without auto-default, a page button that has the focus does not take Enter away from the
    // dialog's OK button.
    button->setAutoDefault(false);
    return button;
}

inline QLabel* Label(QWidget* parent, const char* text, QWidget* buddy = nullptr)
{
    auto* label = new QLabel(text, parent);
    if (buddy)
        label->setBuddy(buddy);
    return label;
}

inline QDateTime ToQt(LocalDateTime value)
{
    const DateTimeFields f = SplitLocalDateTime(value);
    // Only whole seconds are carried over; the time has no millisecond part.
    return QDateTime(QDate(f.Year, f.Month, f.Day), QTime(f.Hour, f.Minute, f.Second));
}

inline LocalDateTime FromQt(const QDate& date, const QTime& time)
{
    // Milliseconds are passed as 0. If MakeLocalDateTime refuses the fields, the current local
    // time is used instead, and no error is reported.
    return MakeLocalDateTime({date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second(), 0})
        .value_or(CurrentLocalDateTime());
}

}  // namespace qvs::app::properties
