/*
 * Gives each main-window test a fresh TMainForm built over scripted prompts, an in-memory options
 * store, a registry of fake documents, a loopback UDP answerer and shared fake clients. SetUp
 * registers the document factories and builds the locator before MakeWindow creates the window.
 * TearDown answers No to the save question for each unsaved document, closes the window, then has
 * the prompts check that their script was used up. Tests call Update after acting, so that queued
 * events run and the actions' enabled states are recomputed before they are read.
 */
#pragma once

#include "app_fakes.h"
#include "device_locator.h"
#include "gateway_exchange.h"
#include "common/document_registry.h"
#include "main/main_window.h"
#include "scripted_prompts.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace qvs::app::testing {

using qvs::DeviceLocator;

// An environment variable set for the test's time.
class EnvironmentGuard {
public:
    // The old value is kept before it is overwritten; qgetenv gives a null array for an unset
    // variable, which the destructor uses to tell unset from empty.
    EnvironmentGuard(const char* name, const QString& value) : m_name(name), m_old(qgetenv(name))
    {
        qputenv(name, value.toUtf8());
    }
    ~EnvironmentGuard()
    {
        if (m_old.isNull())
            qunsetenv(m_name);
        else
            qputenv(m_name, m_old);
    }

private:
    const char* m_name;
    QByteArray m_old;
};

// A main window over fakes: Modbus, Hostlink and web-site documents exist, DF1 does not yet.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (DocumentKind kind : {DocumentKind::ModbusConfig, DocumentKind::HostlinkConfig, DocumentKind::Site})
            Registry.RegisterWindow(kind, [kind](IPrompts& p) { return new FakeDocument(p, kind); });
        Shared = std::make_shared<FakeClients::Shared>();
        // Searches from the window go to the answerer's port on loopback.
        Locator = std::make_unique<DeviceLocator>(LoopbackLocator(Answerer.Port()));
        MakeWindow(std::make_unique<FakeClients>(Shared));
    }

    // Searches go to a peer on loopback from a free port, never to the broadcast address.
    static DeviceLocator::Settings LoopbackLocator(quint16 port)
    {
        DeviceLocator::Settings settings;
        settings.Target.Address = qvs::Ipv4Address::Loopback();
        settings.Target.Port = port;
        settings.LocalPort = 0;
        settings.LocalAddresses = {qvs::Ipv4Address::Loopback()};
        return settings;
    }

    void MakeWindow(std::unique_ptr<IPacketExchange> exchange)
    {
        // The old window is destroyed before the new one is built, so two windows never exist at
        // once over the same prompts and options.
        Window.reset();
        Window = std::make_unique<TMainForm>(MainFormParts{Prompts, Registry, Options, *Locator, std::move(exchange)});
        Window->resize(1100, 720);
        Window->show();
    }

    void TearDown() override
    {
        // Whatever is left open closes without asking.
        for (TMDIChild* doc : Window->Documents())
            if (!doc->Saved())
                Prompts.ExpectMessage(PromptKind::Confirmation,
                                      QString("File \"%1\" has Changed. Save this file?")
                                          .arg(SavePromptName(doc->FileName(), doc->HasFile())),
                                      PromptAnswer::No);
        Window->close();
        Window.reset();
        Prompts.VerifyDone();
    }

    // Runs queued events, then asks the window to refresh its own state and its actions' enabled
    // flags, which Enabled reads.
    void Update()
    {
        QCoreApplication::processEvents();
        Window->ApplicationUpdate();
        Window->ActionListUpdate();
    }

    bool Enabled(const char* name) { return Window->Action(name)->isEnabled(); }

    FakeDocument* NewFake(DocumentKind kind)
    {
        auto* doc = qobject_cast<FakeDocument*>(Window->NewDocument(kind));
        Update();
        return doc;
    }

    ScriptedPrompts Prompts;
    DocumentRegistry Registry;
    MemoryOptions Options;
    UdpAnswerer Answerer;
    std::unique_ptr<DeviceLocator> Locator;
    std::shared_ptr<FakeClients::Shared> Shared;
    std::unique_ptr<TMainForm> Window;
};

}  // namespace qvs::app::testing
