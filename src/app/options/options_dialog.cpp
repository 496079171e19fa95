/*
 * Builds the proxy options dialog, with one tab for the HTTP proxy and one for the FTP proxy, and
 * ties it to the rules in options_rules. Each time it is shown, the stored settings go through
 * FormFromSettings into the controls with SetValues. On OK, Values reads the controls back,
 * ValidateOptions checks them, and SettingsFromForm converts them for m_options.Write. Clicks on
 * the check boxes and radio buttons re-run the enable rules. The objectName each control gets here
 * is how a validation problem finds the control to focus, so the names must match those
 * ValidateOptions returns.
 */
#include "options/options_dialog.h"

#include "common/label_greying.h"
#include "common/typing_limit.h"
#include "common/widget_building.h"

#include "common/app_texts.h"
#include "options/options_access.h"
#include "common/prompts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qvs::app {

namespace {

// Creates a line edit whose objectName is the key used by findChild in btnOkClick, so the name
// must match ValidateOptions' field names; password fields are masked.
QLineEdit* Edit(QWidget* parent, const char* name, bool password = false)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    if (password)
        widgets::MaskWithStars(edit);
    return edit;
}

// Creates a named check box; its caption comes from the caller.
QCheckBox* Check(QWidget* parent, const char* name, const char* caption)
{
    auto* check = new QCheckBox(caption, parent);
    check->setObjectName(name);
    return check;
}

}  // namespace

TfrmOptions::TfrmOptions(IOptionsAccess& options, IPrompts& prompts, QWidget* parent)
    : QDialog(parent), m_options(options), m_prompts(prompts)
{
    setObjectName("frmOptions");
    setWindowTitle(texts::kOptionsCaption);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName("pgOptions");

    auto* httpPage = new QWidget;
    httpPage->setObjectName("tabHTTP");
    auto* httpGroup = new QGroupBox(texts::kHTTPProxy, httpPage);
    m_httpEnabled = Check(httpGroup, "chkHTTPProxy", texts::kUseProxy);
    m_httpServer = Edit(httpGroup, "txtHTTPServer");
    m_httpPort = Edit(httpGroup, "txtHTTPPort");
    // The five-character cap matches the longest port, 65535; whether the number is in range is
    // only checked by ParsePort on OK.
    LimitTyping(m_httpPort, 5);
    m_httpAuth = Check(httpGroup, "chkHTTPAuth", texts::kUseBasicAuth);
    m_httpUser = Edit(httpGroup, "txtHTTPUser");
    m_httpPassword = Edit(httpGroup, "txtHTTPPassword", true);
    auto* httpForm = new QFormLayout(httpGroup);
    httpForm->addRow(m_httpEnabled);
    httpForm->addRow(texts::kProxyServer, m_httpServer);
    httpForm->addRow(texts::kPort, m_httpPort);
    httpForm->addRow(m_httpAuth);
    httpForm->addRow(texts::kUsername, m_httpUser);
    httpForm->addRow(texts::kPassword, m_httpPassword);
    auto* httpLayout = new QVBoxLayout(httpPage);
    httpLayout->addWidget(httpGroup);
    httpLayout->addStretch();
    m_pages->addTab(httpPage, texts::kHTTPProxy);

    auto* ftpPage = new QWidget;
    ftpPage->setObjectName("tabFTP");
    auto* ftpGroup = new QGroupBox(texts::kFTPProxy, ftpPage);
    m_ftpEnabled = Check(ftpGroup, "chkFTPProxy", texts::kUseProxy);
    m_ftpServer = Edit(ftpGroup, "txtFTPServer");
    m_ftpPort = Edit(ftpGroup, "txtFTPPort");
    LimitTyping(m_ftpPort, 5);
    const char* methodCaptions[4] = {texts::kMethod1, texts::kMethod2, texts::kMethod3, texts::kMethod4};
    // Button ids 1 to 4 match the FTPMethod numbers, so the button with id N stands for method N.
    auto* methodGroup = new QButtonGroup(this);
    methodGroup->setExclusive(true);
    for (int i = 0; i < 4; ++i) {
        m_methods[i] = new QRadioButton(methodCaptions[i], ftpGroup);
        // Gives the names rdoFTPMethod1 to rdoFTPMethod4; ValidateOptions names rdoFTPMethod1 when
        // no method is chosen.
        m_methods[i]->setObjectName(QString("rdoFTPMethod%1").arg(i + 1));
        methodGroup->addButton(m_methods[i], i + 1);
    }
    m_ftpFirewall = Check(ftpGroup, "chkFTPFirewall", texts::kFirewallLogon);
    m_ftpUser = Edit(ftpGroup, "txtFTPUser");
    m_ftpPassword = Edit(ftpGroup, "txtFTPPassword", true);
    auto* ftpForm = new QFormLayout(ftpGroup);
    ftpForm->addRow(m_ftpEnabled);
    ftpForm->addRow(texts::kProxyServer, m_ftpServer);
    ftpForm->addRow(texts::kPort, m_ftpPort);
    for (auto* method : m_methods)
        ftpForm->addRow(method);
    ftpForm->addRow(m_ftpFirewall);
    ftpForm->addRow(texts::kUsername, m_ftpUser);
    ftpForm->addRow(texts::kPassword, m_ftpPassword);
    auto* ftpLayout = new QVBoxLayout(ftpPage);
    ftpLayout->addWidget(ftpGroup);
    ftpLayout->addStretch();
    m_pages->addTab(ftpPage, texts::kFTPProxy);

    auto* ok = new QPushButton(texts::kOk, this);
    ok->setObjectName("btnOk");
    ok->setDefault(true);
    auto* cancel = new QPushButton(texts::kCancel, this);
    cancel->setObjectName("btnCancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addLayout(buttons);

    // clicked fires only on user action, not on setChecked, so SetValues does not re-run these
    // rules; FormShow calls them itself.
    connect(m_httpEnabled, &QCheckBox::clicked, this, &TfrmOptions::SetEnableHTTPProxy);
    connect(m_httpAuth, &QCheckBox::clicked, this, &TfrmOptions::SetEnableHTTPProxy);
    connect(m_ftpEnabled, &QCheckBox::clicked, this, &TfrmOptions::SetEnableFTPProxy);
    connect(m_ftpFirewall, &QCheckBox::clicked, this, &TfrmOptions::SetEnableFTPProxy);
    for (auto* method : m_methods)
        connect(method, &QRadioButton::clicked, this, &TfrmOptions::SetEnableFTPProxy);
    connect(ok, &QPushButton::clicked, this, &TfrmOptions::btnOkClick);
    // Cancel closes without writing anything; the next show reloads the settings, dropping unsaved
    // edits.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(460, 420);
    GreyLabelsWithTheirFields(this);
}

void TfrmOptions::showEvent(QShowEvent* event)
{
    // Reloads the controls before the base show, so every opening shows the stored settings rather
    // than what was typed last time.
    FormShow();
    QDialog::showEvent(event);
}

void TfrmOptions::FormShow()
{
    // The form from the settings holds no passwords, so saving without retyping one stores an
    // empty password.
    const OptionsForm form = FormFromSettings(m_options.Read());
    SetValues(form);  // passwords stay empty: a stored password is never shown
    // Always opens on the HTTP tab, with focus on its first check box.
    m_pages->setCurrentIndex(0);
    m_httpEnabled->setFocus();
    // Needed after SetValues, whose setChecked calls emit no clicked, so the enabled states would
    // otherwise stay as the last opening left them.
    SetEnableHTTPProxy();
    SetEnableFTPProxy();
}

void TfrmOptions::SetValues(const OptionsForm& f)
{
    m_httpEnabled->setChecked(f.HTTPEnabled);
    m_httpServer->setText(f.HTTPServer);
    m_httpPort->setText(f.HTTPPort);
    m_httpAuth->setChecked(f.HTTPAuth);
    m_httpUser->setText(f.HTTPUser);
    m_httpPassword->setText(f.HTTPPassword);
    m_ftpEnabled->setChecked(f.FTPEnabled);
    m_ftpServer->setText(f.FTPServer);
    m_ftpPort->setText(f.FTPPort);
    // Exclusive groups cannot be emptied by unchecking one button.
    auto* group = m_methods[0]->group();
    // For example, FTPMethod 0, from a stored method outside 1 to 4, leaves all four buttons
    // unchecked, and SelectedMethod then returns 0.
    group->setExclusive(false);
    for (int i = 0; i < 4; ++i)
        m_methods[i]->setChecked(f.FTPMethod == i + 1);
    group->setExclusive(true);
    m_ftpFirewall->setChecked(f.FTPFirewall);
    m_ftpUser->setText(f.FTPUser);
    m_ftpPassword->setText(f.FTPPassword);
}

OptionsForm TfrmOptions::Values() const
{
    // The mirror of SetValues: each field is read as typed, and the passwords are taken from their
    // masked edits.
    OptionsForm f;
    f.HTTPEnabled = m_httpEnabled->isChecked();
    f.HTTPServer = m_httpServer->text();
    f.HTTPPort = m_httpPort->text();
    f.HTTPAuth = m_httpAuth->isChecked();
    f.HTTPUser = m_httpUser->text();
    f.HTTPPassword = m_httpPassword->text();
    f.FTPEnabled = m_ftpEnabled->isChecked();
    f.FTPServer = m_ftpServer->text();
    f.FTPPort = m_ftpPort->text();
    f.FTPMethod = SelectedMethod();
    f.FTPFirewall = m_ftpFirewall->isChecked();
    f.FTPUser = m_ftpUser->text();
    f.FTPPassword = m_ftpPassword->text();
    return f;
}

int TfrmOptions::SelectedMethod() const
{
    // Returns the number of the first checked button; 0 when none is checked, which
    // ValidateOptions rejects only if the FTP proxy is enabled.
    for (int i = 0; i < 4; ++i)
        if (m_methods[i]->isChecked())
            return i + 1;
    return 0;
}

void TfrmOptions::SetEnableHTTPProxy()
{
    // For example, proxy checked and auth unchecked enables server, port and auth but not user and
    // password. Disabled fields keep their text, which is still validated and saved.
    const auto state = HTTPProxyEnableRule(m_httpEnabled->isChecked(), m_httpAuth->isChecked());
    m_httpServer->setEnabled(state.Server);
    m_httpPort->setEnabled(state.Port);
    m_httpAuth->setEnabled(state.Auth);
    m_httpUser->setEnabled(state.User);
    m_httpPassword->setEnabled(state.Password);
}

void TfrmOptions::SetEnableFTPProxy()
{
    const auto state = FTPProxyEnableRule(m_ftpEnabled->isChecked(), SelectedMethod(), m_ftpFirewall->isChecked());
    m_ftpServer->setEnabled(state.Server);
    m_ftpPort->setEnabled(state.Port);
    for (auto* method : m_methods)
        method->setEnabled(state.Methods);
    m_ftpFirewall->setChecked(state.FirewallChecked);
    m_ftpFirewall->setEnabled(state.Firewall);
    m_ftpUser->setEnabled(state.User);
    m_ftpPassword->setEnabled(state.Password);
}

void TfrmOptions::btnOkClick()
{
    const OptionsForm f = Values();
    // Only the first failed check is reported, in ValidateOptions' fixed order.
    if (const auto problem = ValidateOptions(f)) {
        m_prompts.Error(problem->Message);
        if (auto* field = findChild<QWidget*>(problem->Field)) {
            // A field's parent is its group box and the group box's parent is the tab page, so
            // this switches to the tab that holds the field; it depends on that nesting.
            m_pages->setCurrentWidget(field->parentWidget()->parentWidget());
            field->setFocus();
        }
        return;
    }
    // If the write fails, the dialog stays open with its values, and the error text from the
    // settings store is shown.
    if (const auto written = m_options.Write(SettingsFromForm(f)); !written) {
        m_prompts.Error(QString::fromStdString(written.Error));
        return;
    }
    accept();
}

}  // namespace qvs::app
