// The administrator password remembered for the session: asked once per gateway, still checked by
// the gateway at each connection, and never written to any file.
#include "device_list_model.h"
#include "main_window_fixture.h"
#include "options/options_access.h"
#include "qvs_options.h"

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <algorithm>

using namespace qvs::app;
using namespace qvs::app::testing;

namespace {

class SessionPasswordTest : public MainWindowTest {
protected:
    // Every listed gateway is at loopback with the same version. Only name and MAC differ, and the
    // MAC is what Select uses to find it again.
    void List(const char* name, const char* mac)
    {
        qvs::TDeviceData row;
        row.Name = name;
        row.Host = "-";
        row.MAC = mac;
        row.Version = "2.0.7";
        row.IP = "127.0.0.1";
        row.IsKavro = true;
        Window->Devices().AddDeviceToList(row);
    }
    // The lookup row carries only the MAC, so the test depends on DeviceIsListed finding the row
    // from it. Update follows so the actions reflect the new selection.
    void Select(const char* mac)
    {
        qvs::TDeviceData row;
        row.MAC = mac;
        const int index = Window->Devices().DeviceIsListed(row);
        Window->DeviceList()->setCurrentIndex(Window->DeviceList()->model()->index(index, 0));
        Update();
    }
    // Shared is guarded by its Lock because the fake clients read Replies and record Requests
    // there. This sets the password that the fake gateway reports to GETADMIN.
    void GatewayPassword(const QString& password)
    {
        std::lock_guard lock(Shared->Lock);
        Shared->Replies["GETADMIN"] = "ADMIN(PWD=" + password.toStdString() + ",);";
    }
    void ExpectPassword(const QString& password, bool remember)
    {
        // Each time the dialog appears, the remember box must be visible and unchecked. The script
        // types the password, ticks the box only when asked to, presses OK and hands back the
        // dialog's result.
        Prompts.ExpectDialog("frmPassword", [=](QDialog& dialog) {
            auto* box = dialog.findChild<QCheckBox*>("chkRemember");
            EXPECT_TRUE(box && box->isVisible() && !box->isChecked());
            EXPECT_EQ("Remember until QVS closes", (box ? box->text() : QString()).toStdString());
            QTest::keyClicks(dialog.findChild<QLineEdit*>("txtPassword"), password);
            if (remember && box)
                box->setChecked(true);
            Click(dialog, "btnOk");
            return dialog.result();
        });
    }
    // Connects to the selected row; whether it connected. Disconnects again after a success.
    bool ConnectAndDisconnect()
    {
        // The spy is created before triggering so a ConnectFinished emitted during trigger itself
        // is still caught. The isEmpty check then skips the wait. The signal's first argument is
        // the success flag. Triggering the same action again disconnects.
        QSignalSpy finished(Window.get(), &TMainForm::ConnectFinished);
        Window->Action("DevicesConnect")->trigger();
        if (finished.isEmpty() && !finished.wait(5000)) {
            ADD_FAILURE() << "connect did not finish";
            return false;
        }
        const bool connected = finished.first().first().toBool();
        Update();
        if (connected)
            Window->Action("DevicesConnect")->trigger();
        return connected;
    }
    // Each GETADMIN request is one password check made by the gateway, so the count shows whether
    // a remembered password was still checked.
    int PasswordChecks()
    {
        std::lock_guard lock(Shared->Lock);
        return static_cast<int>(std::count_if(Shared->Requests.begin(), Shared->Requests.end(),
                                              [](const auto& request) { return request.Text == "GETADMIN();"; }));
    }
};

TEST_F(SessionPasswordTest, ARememberedPasswordSkipsTheDialogAndIsWrittenNowhere)
{
    const QString secret = "Qv5-sess10n-7Hx";
    // Whatever QVS writes goes under the sandbox: its qvs.ini, the home, configuration, cache and
    // temporary folders and the working folder.
    QTemporaryDir sandbox;
    // Each guard points one environment variable into the sandbox and restores it when the test
    // ends.
    const EnvironmentGuard home("HOME", sandbox.path()), config("XDG_CONFIG_HOME", sandbox.filePath("config")),
        cache("XDG_CACHE_HOME", sandbox.filePath("cache")), data("XDG_DATA_HOME", sandbox.filePath("data")),
        state("XDG_STATE_HOME", sandbox.filePath("state")), temporary("TMPDIR", sandbox.filePath("tmp"));
    // The folder TMPDIR names must exist before anything writes temporary files there.
    ASSERT_TRUE(QDir(sandbox.path()).mkpath("tmp"));
    const QString workingFolder = QDir::currentPath();
    QDir::setCurrent(sandbox.path());
    qvs::QVSOptions file(sandbox.filePath("qvs.ini").toStdString());
    QVSOptionsAccess options(file);
    // The fixture's window is replaced by one whose options file lives in the sandbox.
    Window = std::make_unique<TMainForm>(
        MainFormParts{Prompts, Registry, options, *Locator, std::make_unique<FakeClients>(Shared)});
    Window->show();
    List("Kavro-10-MB", "AA-BB-CC-DD-EE-01");
    List("Kavro-1C-HL", "AA-BB-CC-DD-EE-02");
    GatewayPassword(secret);

    // Asked once, remembered: the next connection skips the dialog but not the gateway's check.
    Select("AA-BB-CC-DD-EE-01");
    ExpectPassword(secret, true);
    Prompts.ExpectMessage(PromptKind::Information, "Succesfully Connected to Kavro-10-MB/AA-BB-CC-DD-EE-01.");
    EXPECT_TRUE(ConnectAndDisconnect());
    Prompts.ExpectMessage(PromptKind::Information, "Succesfully Connected to Kavro-10-MB/AA-BB-CC-DD-EE-01.");
    EXPECT_TRUE(ConnectAndDisconnect());
    // Two connections gave two checks. The second connection showed no dialog, yet the gateway
    // still checked the password.
    EXPECT_EQ(2, PasswordChecks());
    EXPECT_EQ(secret.toStdString(), Window->ConnectedDevice().Password);

    // Another gateway, and one whose password was not to be remembered, ask each time.
    Select("AA-BB-CC-DD-EE-02");
    // The second gateway's password was not remembered, so the dialog comes back on every
    // connection.
    for (int i = 0; i < 2; ++i) {
        ExpectPassword(secret, false);
        Prompts.ExpectMessage(PromptKind::Information, "Succesfully Connected to Kavro-1C-HL/AA-BB-CC-DD-EE-02.");
        EXPECT_TRUE(ConnectAndDisconnect());
    }

    // Changed on the gateway since: refused once, then asked again.
    GatewayPassword("changed");
    Select("AA-BB-CC-DD-EE-01");
    // The remembered password is now refused once. The next connection shows the dialog again.
    Prompts.ExpectMessage(PromptKind::Error, "Unable to connect to Device. Wrong Password.");
    EXPECT_FALSE(ConnectAndDisconnect());
    ExpectPassword("changed", false);
    Prompts.ExpectMessage(PromptKind::Information, "Succesfully Connected to Kavro-10-MB/AA-BB-CC-DD-EE-01.");
    EXPECT_TRUE(ConnectAndDisconnect());
    // Six checks in total: two for the remembered gateway, two for the other one, one refused and
    // one accepted.
    EXPECT_EQ(6, PasswordChecks());

    // The window is destroyed first so anything it writes on closing lands in the sandbox before
    // the scan. The working folder is restored, and a fresh window is made because the fixture's
    // tear-down expects one.
    Window->close();
    Window.reset();
    QDir::setCurrent(workingFolder);
    MakeWindow(std::make_unique<FakeClients>(Shared));  // the fixture's own, for the tear-down

    int files = 0;
    // The password is searched for as raw UTF-8, as Base64, as lowercase hex and as its UTF-16
    // code units in host byte order (two bytes per character).
    const QList<QByteArray> forms = {secret.toUtf8(), secret.toUtf8().toBase64(), secret.toUtf8().toHex(),
                                     QByteArray(reinterpret_cast<const char*>(secret.utf16()), secret.size() * 2)};
    // Hidden and system files are included, and subfolders are searched.
    QDirIterator written(sandbox.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (written.hasNext()) {
        QFile found(written.next());
        ASSERT_TRUE(found.open(QIODevice::ReadOnly)) << found.fileName().toStdString();
        const QByteArray bytes = found.readAll();
        ++files;
        for (const QByteArray& form : forms)
            EXPECT_FALSE(bytes.contains(form)) << found.fileName().toStdString() << " holds the password";
    }
    // The options file must exist and at least one file must have been read, so an empty sandbox
    // cannot pass the check.
    EXPECT_TRUE(QFile::exists(sandbox.filePath("qvs.ini")));
    EXPECT_GE(files, 1);
}

}  // namespace
