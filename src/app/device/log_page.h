#pragma once

#include "device_properties.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;

namespace qvs::app {

class IPropertiesHost;

// The "Log" page of the device properties, for a firmware that keeps a log: on or off, the
// interval and the number of tags logged.
class TLogPage : public QWidget {
    Q_OBJECT
public:
    explicit TLogPage(IPropertiesHost& host, QWidget* parent = nullptr);

    void ShowLog(const TKavroLog& log);

    // The button's handler.
    void ConfigureLog();

private:
    void UpdateEnables();

    IPropertiesHost& m_host;
    QCheckBox* m_chkEnableLog;
    QLineEdit* m_txtLogInterval;
    QLineEdit* m_txtLogCount;
};

}  // namespace qvs::app
