/*
 * Switches LC_NUMERIC to de_DE.UTF-8 for the object's lifetime and restores the previous locale
 * and LOCPATH afterwards. When the system lacks that locale, it compiles one with localedef into
 * the temporary folder and points LOCPATH there. Active reports whether the decimal point is now a
 * comma, and Error explains why it is not.
 */
#include "comma_locale.h"

#include <QProcess>

#include <clocale>

namespace qvs::test {
namespace {

constexpr const char* kLocale = "de_DE.UTF-8";

}  // namespace

CommaNumericLocale::CommaNumericLocale()
{
    // The name returned by setlocale may be overwritten by later calls, so it is copied into a
    // string.
    m_previous = std::setlocale(LC_NUMERIC, nullptr);
    // Whether LOCPATH was set is kept apart from its value, so the destructor can tell an empty
    // variable from an absent one.
    m_hadLocPath = qEnvironmentVariableIsSet("LOCPATH");
    m_previousLocPath = qgetenv("LOCPATH");
    if (!std::setlocale(LC_NUMERIC, kLocale)) {
        QProcess localedef;
        localedef.start("localedef", {"-i", "de_DE", "-f", "UTF-8", m_dir.filePath(kLocale)});
        if (!localedef.waitForFinished(60000) || localedef.exitCode() != 0) {
            m_error = "localedef could not build " + QString(kLocale) + ": " + localedef.errorString() + " " +
                      QString::fromLocal8Bit(localedef.readAllStandardError());
            return;
        }
        // LOCPATH makes the C library look for locales in the temporary folder where localedef
        // wrote this one.
        qputenv("LOCPATH", m_dir.path().toLocal8Bit());
        if (!std::setlocale(LC_NUMERIC, kLocale)) {
            m_error = "the locale " + QString(kLocale) + " built by localedef does not load";
            return;
        }
    }
    // A locale that loads may still use another separator, so the comma is confirmed from
    // localeconv.
    m_active = std::localeconv()->decimal_point[0] == ',';
    if (!m_active)
        m_error = "the locale " + QString(kLocale) + " has no decimal comma";
}

CommaNumericLocale::~CommaNumericLocale()
{
    std::setlocale(LC_NUMERIC, m_previous.c_str());
    if (m_hadLocPath)
        qputenv("LOCPATH", m_previousLocPath);
    else
        qunsetenv("LOCPATH");
}

QProcessEnvironment CommaNumericLocale::Environment() const
{
    // The copy is taken from the current process environment, so it includes any LOCPATH the
    // constructor set; LC_ALL then selects the locale in the child.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LC_ALL", kLocale);
    return environment;
}

}  // namespace qvs::test
