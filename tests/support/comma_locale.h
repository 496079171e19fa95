#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <string>

namespace qvs::test {

// For its lifetime, numbers in the process follow a locale whose decimal separator is ","
// (LC_NUMERIC de_DE.UTF-8, built into a temporary folder with localedef where the system has
// not installed it). Restores the previous locale when it goes.
class CommaNumericLocale {
public:
    CommaNumericLocale();
    ~CommaNumericLocale();
    CommaNumericLocale(const CommaNumericLocale&) = delete;
    CommaNumericLocale& operator=(const CommaNumericLocale&) = delete;

    bool Active() const { return m_active; }
    QString Error() const { return m_error; }
    // The environment of a child process that should run under the same locale.
    QProcessEnvironment Environment() const;

private:
    QTemporaryDir m_dir;
    std::string m_previous;
    QByteArray m_previousLocPath;
    bool m_hadLocPath = false;
    bool m_active = false;
    QString m_error;
};

}  // namespace qvs::test
