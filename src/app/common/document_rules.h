#pragma once

#include <QString>

namespace qvs::app {

// What the document windows and the frame that holds them agree on, as plain functions.

// The kind of a document window is its class; the main window only needs to tell these apart.
enum class DocumentKind { ModbusConfig, HostlinkConfig, DF1Config, Site, Watch };

bool IsConfigurationKind(DocumentKind kind);
// The configuration kind for a gateway flavour (0 Modbus, 1 Hostlink, 2 DF1); Modbus for any other number.
DocumentKind ConfigurationKindOfFlavour(int flavour);
// True when a configuration document of this kind may be sent to a gateway of this flavour.
bool KindMatchesFlavour(DocumentKind kind, int flavour);

// The unsaved marker: a trailing "*" while not saved.
QString MarkCaption(const QString& caption, bool saved);

// The name the save prompt shows: the full path for a document with a file, otherwise its file name only.
QString SavePromptName(const QString& fileName, bool hasFile);

}  // namespace qvs::app
