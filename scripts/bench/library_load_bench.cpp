// The start-up of a process that links what qvsctl links, and no more: built once with the HTTP
// library alone (as curl's own program has it) and once with Qt Core beside it, constructing the
// QCoreApplication that qvsctl's main makes. Each does nothing else and leaves at once.
#ifdef WITH_QT_CORE
#include <QCoreApplication>
#endif
#include <curl/curl.h>

#include <cstdlib>

int main(int argc, char* argv[])
{
#ifdef WITH_QT_CORE
    QCoreApplication app(argc, argv);
#else
    (void)argc;
    (void)argv;
#endif
    curl_global_init(CURL_GLOBAL_DEFAULT);
    std::_Exit(0);
}
