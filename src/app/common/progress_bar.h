#pragma once

#include <QProgressBar>
#include <QString>

// The progress bars of the transfers: each also says where it stands, in steps or in bytes.
namespace qvs::app::widgets {

inline constexpr const char* kStepsFormat = "%v of %m";
inline constexpr const char* kBytesFormat = "%v of %m bytes";

// A bar at 0 that says nothing until its range is known.
inline void ResetProgress(QProgressBar* bar)
{
    bar->setTextVisible(true);
    bar->setAlignment(Qt::AlignCenter);
    bar->setFormat(QString());
    bar->setRange(0, 1);
    bar->setValue(0);
}

// The bar at `position` of `maximum`, saying so in `format` ("37 of 142").
inline void ShowProgress(QProgressBar* bar, int position, int maximum, const char* format)
{
    bar->setFormat(QString::fromUtf8(format));
    bar->setRange(0, maximum);
    bar->setValue(position);
}

}  // namespace qvs::app::widgets
