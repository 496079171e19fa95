// Writes a PNG of the main window and of each dialog under <build>/pictures, to be looked at, and
// checks what each picture must show: its title, and every caption whole (no text cut off).
#include "widget_pictures.h"
#include "main/about_dialog.h"
#include "common/app_texts.h"
#include "common/artwork.h"
#include "device_list_model.h"
#include "common/info_message.h"
#include "main_window_fixture.h"
#include "main/new_file_dialog.h"
#include "device/no_feature_dialog.h"
#include "options/options_dialog.h"
#include "device/password_dialog.h"
#include "device/search_remote_dialog.h"
#include "device/version_dialog.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolBar>
#include <QTest>
#include <QTreeView>

using namespace qvs::app;
using namespace qvs::app::testing;

namespace {

// Every visible one-line caption is as wide as its text needs: a cut caption fails.
void ExpectCaptionsWhole(QWidget& widget, const QString& name)
{
    // Only one-line captions are checked. Hidden labels, word-wrapped labels (which may be
    // narrower than their one-line hint), empty ones and labels showing a pixmap are skipped.
    // isVisibleTo is taken relative to the pictured widget, so a label on a tab page that is not
    // shown is also skipped.
    for (QLabel* label : widget.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&widget) || label->wordWrap() || label->text().isEmpty() || !label->pixmap().isNull())
            continue;
        // A width below minimumSizeHint means the layout squeezed the label under what its text
        // needs, so part of the text is cut. The widget name and the caption go into the failure
        // message.
        EXPECT_GE(label->width(), label->minimumSizeHint().width())
            << name.toStdString() << ": label \"" << label->text().toStdString() << "\" is cut";
    }
    // Buttons are checked in the same way. Icon-only buttons have no text and are skipped.
    for (QAbstractButton* button : widget.findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(&widget) || button->text().isEmpty())
            continue;
        EXPECT_GE(button->width(), button->minimumSizeHint().width())
            << name.toStdString() << ": button \"" << button->text().toStdString() << "\" is cut";
    }
}

// The widget is shown before saving so it is laid out at its real size. The default title is a
// null QString, which skips the title check. An empty but non-null title would still be compared.
void Shoot(QWidget& widget, const QString& name, const QString& title = {})
{
    widget.show();
    SavePicture(widget, name);
    if (!title.isNull()) {
        EXPECT_EQ(widget.windowTitle(), title) << name.toStdString();
    }
    ExpectCaptionsWhole(widget, name);
}

// Every row gets the same netmask and gateway and is marked IsKavro. The remote host stays empty
// unless a caller passes one.
qvs::TDeviceData Row(const char* name, const char* host, const char* mac, const char* version, const char* ip,
                     bool dhcp, const char* remote = "")
{
    qvs::TDeviceData d;
    d.Name = name;
    d.Host = host;
    d.MAC = mac;
    d.Version = version;
    d.IP = ip;
    d.Netmask = "255.255.255.0";
    d.Gateway = "10.77.0.1";
    d.DHCP = dhcp;
    d.RemoteHost = remote;
    d.IsKavro = true;
    return d;
}

// An empty subclass, so these tests run under their own suite name with MainWindowTest's window
// and helpers.
class Screenshots : public MainWindowTest {};

// How much an icon stands out from a light tool bar: the colour and the darkness of its
// pixels, weighted by their opacity, averaged over the image.
struct Ink {
    double Colour = 0;
    double Darkness = 0;
};

// The image is converted to ARGB32 so pixelColor yields alpha whatever the source format. Each
// pixel adds alpha × HSV saturation to Colour and alpha × (1 − lightness) to Darkness, so
// transparent pixels add nothing. Example: a 2×2 image with one opaque pure red pixel (saturation
// 1, lightness 0.5) and three transparent ones gives Colour 1/4 = 0.25 and Darkness 0.5/4 = 0.125.
Ink InkOf(const QImage& image)
{
    Ink ink;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const QColor pixel = argb.pixelColor(x, y);
            ink.Colour += pixel.alphaF() * pixel.hsvSaturationF();
            ink.Darkness += pixel.alphaF() * (1 - pixel.lightnessF());
        }
    // max(1, …) keeps a 0×0 image from dividing by zero; such an image gets ink 0, 0.
    const double pixels = std::max(1, argb.width() * argb.height());
    return {ink.Colour / pixels, ink.Darkness / pixels};
}

TEST_F(Screenshots, ToolBarIconsLookDisabledWhenTheirActionIs)
{
    auto* toolBar = Window->findChild<QToolBar*>("tlbMain");
    ASSERT_NE(nullptr, toolBar);
    const int size = toolBar->iconSize().width();
    // Actions with no icon, such as separators, have nothing to compare.
    for (QAction* action : toolBar->actions()) {
        if (action->icon().isNull())
            continue;
        // Both modes are rendered at the tool bar's own icon size, since a QIcon can give a
        // different pixmap per size.
        const Ink normal = InkOf(action->icon().pixmap(size, QIcon::Normal).toImage());
        const Ink disabled = InkOf(action->icon().pixmap(size, QIcon::Disabled).toImage());
        const std::string name = action->objectName().toStdString();
        // A disabled icon must be almost grey (weighted saturation under 0.02) and under 70 % as
        // dark as the enabled one. For example, an enabled Darkness of 0.30 requires the disabled
        // one to be below 0.21.
        EXPECT_LT(disabled.Colour, 0.02) << name << " keeps its colour when disabled";
        EXPECT_LT(disabled.Darkness, 0.7 * normal.Darkness) << name << " is as dark disabled as enabled";
    }

    // Properties needs a selected row: the tool bar without and with one.
    Window->resize(1000, 600);
    Window->show();
    Update();
    // With no device listed yet, Properties must be disabled. After a row is added and selected,
    // Update lets the window refresh its action states before the second check.
    ASSERT_FALSE(Window->Action("DevicesProperties")->isEnabled());
    SavePicture(*toolBar, "tool_bar_no_row");
    Window->Devices().AddDeviceToList(Row("Kavro-10-MB", "-", "00:60:35:0A:00:01", "2.0.7-R", "10.77.0.11", false));
    Window->DeviceList()->setCurrentIndex(Window->DeviceList()->model()->index(0, 0));
    Update();
    ASSERT_TRUE(Window->Action("DevicesProperties")->isEnabled());
    SavePicture(*toolBar, "tool_bar_row_selected");
}

TEST_F(Screenshots, MainWindowAndDialogs)
{
    // A fixed size keeps every run's main-window picture the same size.
    Window->resize(1280, 800);
    auto& devices = Window->Devices();
    // The four rows cover a named host, a DHCP device and a row reached through a remote host, so
    // the list's columns all show something.
    devices.AddDeviceToList(Row("Kavro-10-MB", "boiler-room", "00:60:35:0A:00:01", "2.0.7-R", "10.77.0.11", false));
    devices.AddDeviceToList(Row("Kavro-1C-HL", "-", "00:60:35:0A:00:03", "2.0.6", "10.77.0.13", true));
    devices.AddDeviceToList(Row("Kavro-10-DF1", "-", "00:60:35:0A:00:05", "2.0.8", "10.77.0.15", false));
    devices.AddDeviceToList(
        Row("Kavro-1C-MB", "far-site", "00:60:35:0A:00:0C", "2.0.7", "192.168.5.20", false, "plant.example.com"));
    Window->DeviceList()->setCurrentIndex(Window->DeviceList()->model()->index(0, 0));
    // One document is changed and a second one of another kind is opened, so the picture shows the
    // window with several documents.
    auto* doc = qobject_cast<FakeDocument*>(Window->NewDocument(DocumentKind::ModbusConfig));
    doc->Change();
    Window->NewDocument(DocumentKind::Site);
    Update();
    Shoot(*Window, "main_window");
    EXPECT_TRUE(Window->windowTitle().startsWith("QVS - ["));

    TfrmNewFile& newFile = Window->NewFileDialog();
    // Offering every registered kind makes the picture show the dialog's full list.
    newFile.SetKinds(DocumentRegistry::AllKinds());
    Shoot(newFile, "new_file");
    newFile.hide();

    Window->PasswordDialog().OfferRemember(true);  // as connecting shows it
    Shoot(Window->PasswordDialog(), "password", "Device Current Password");
    Window->PasswordDialog().hide();
    // The remember option is switched off again once its picture is taken.
    Window->PasswordDialog().OfferRemember(false);

    TfrmVersion& version = Window->VersionDialog();
    // The message is two texts joined together, with a version line under them.
    version.SetMessage(QString(texts::kTooOld) + texts::kMakerWeb, "Device version: 3.99.99");
    Shoot(version, "version", "Non-compatible version");
    version.hide();

    TfrmNoFeature& feature = Window->NoFeatureDialog();
    feature.SetFeature(texts::kFeatureRelayNotAuthenticated);
    Shoot(feature, "no_feature", "Unsupported feature");
    feature.hide();

    Shoot(Window->AboutDialog(), "about");
    Window->AboutDialog().hide();

    TfrmOptions& options = Window->OptionsDialog();
    Shoot(options, "options_http", "Kavro Configuration Manager Options");
    // The options dialog is pictured on its first tab and then on its second. The title was
    // already checked with the first picture.
    options.findChild<QTabWidget*>("pgOptions")->setCurrentIndex(1);
    Shoot(options, "options_ftp");
    options.hide();

    TfrmSearchRemote& remote = Window->SearchRemoteDialog();
    remote.show();
    // The host is typed through key events, so the picture shows the field filled in as a user
    // would fill it.
    QTest::keyClicks(remote.findChild<QLineEdit*>("txtRemoteIP"), "plant.example.com");
    Shoot(remote, "search_remote");
    remote.hide();

    TInfoMessage& info = Window->InfoMessage();
    info.ShowText(texts::kGettingData);
    Shoot(info, "info_message");
    info.hide();

    // findChildren does not return the label itself, so ExpectCaptionsWhole checks nothing here.
    // Only the picture is taken, with no title.
    QLabel splash;
    splash.setPixmap(SplashPixmap());
    Shoot(splash, "splash");
}

}  // namespace
