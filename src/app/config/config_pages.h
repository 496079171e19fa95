#pragma once

#include "config_content.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSlider;
class QTreeWidget;

namespace qvs::app {

class IPrompts;
class TfrmEmail;
class TfrmInputInteger;

// What the window of each flavour shows differently, besides what its content rules say (serial
// controls, parity list, password length, tag columns).
struct TWindowLook {
    const char* ObjectName;
    const char* SerialNote;
    const char* EnableRelaying;
    const char* Retries;
    const char* SuggestedTimeout;
};
const TWindowLook& LookOf(ConfigFlavour flavour);

// Runs a user's change of the content as one step of the document's undo history, named `step`.
// Changes of the same control (`control`), one after the other, are one step.
using RecordChange = std::function<void(int control, const char* step, const std::function<void()>& change)>;

// What every page of a configuration window works on: the content it shows and edits, and the
// recording of the user's changes. A page shows the content when told to; while it does, its
// controls' signals are no changes of the user's.
struct TConfigPageParts {
    TConfigContent& Content;
    IPrompts& Prompts;
    RecordChange Record;
};

// "Serial Port": the interface, rate, parity and the flavour's own serial lists, scan time and
// message timeout (each with "..." to type the number), the Modbus packet timeout.
class TSerialPortPage : public QWidget {
    Q_OBJECT
public:
    TSerialPortPage(TConfigPageParts parts, TfrmInputInteger& inputInteger, QWidget* parent);
    void Show();

private:
    void ConnectControls();
    // A change of the user's, unless the page is showing the content.
    void Edit(int control, const std::function<void()>& change);
    void AskInteger(QSlider* slider, const char* title);

    TConfigPageParts m_parts;
    TfrmInputInteger& m_inputInteger;
    bool m_showing = false;
    QComboBox* m_comType;
    QComboBox* m_baudRate;
    QComboBox* m_parity;
    QComboBox* m_format = nullptr;       // Modbus
    QComboBox* m_dataBits = nullptr;     // DF1
    QComboBox* m_errorMethod = nullptr;  // DF1
    QSlider* m_scanTime;
    QLabel* m_scanTimeText;
    QSlider* m_messageTimeout;
    QLabel* m_messageTimeoutText;
    QLineEdit* m_packetTimeout = nullptr;  // Modbus
};

// "E-Mails": the SMTP relay settings and the recipients, added, edited and deleted through the
// e-mail address dialog.
class TEmailPage : public QWidget {
    Q_OBJECT
public:
    TEmailPage(TConfigPageParts parts, TfrmEmail& email, QWidget* parent);
    void ShowEmail();
    void ShowRecipients();
    // The recipients list takes the focus (a check failed on a recipient).
    void FocusRecipients();

private:
    void ConnectControls();
    void Edit(int control, const std::function<void()>& change);
    void AddRecipient();
    void EditRecipient();
    void DeleteRecipient();

    TConfigPageParts m_parts;
    TfrmEmail& m_email;
    bool m_showing = false;
    QCheckBox* m_emailEnable;
    QLineEdit* m_server;
    QCheckBox* m_auth;
    QLineEdit* m_user;
    QLineEdit* m_password;
    QLineEdit* m_confirmation;
    QLineEdit* m_timeout;
    QLineEdit* m_retries;
    QLineEdit* m_retryInterval;
    QLineEdit* m_sender;
    QListWidget* m_recipients;
    QList<QWidget*> m_relayFields;
    QList<QWidget*> m_authFields;
};

// "Tags": the tag list with the flavour's columns (the hidden KIND and Modbus TRAP cells kept
// with each row), and its context menu of CSV export and import.
class TTagsPage : public QWidget {
    Q_OBJECT
public:
    TTagsPage(TConfigPageParts parts, QWidget* parent);
    void ShowTags();
    void ShowTagSelection();
    // Every column at least as wide as its header and cells ("Modbus Serial" whole).
    void FitTagColumns();
    // The width the list wants to show every column up to "Max" whole, frame and scroll bar
    // included.
    int MainColumnsWidth();

signals:
    // A row was double-clicked: the window opens the tag editor on it.
    void TagActivated();
    // The selection moved: the window's actions follow.
    void SelectionChanged();
    void ExportCsvRequested();
    void ImportCsvRequested();

private:
    TConfigPageParts m_parts;
    bool m_showing = false;
    QTreeWidget* m_tags;
};

}  // namespace qvs::app
