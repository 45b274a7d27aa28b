// Which of a SANE device's "source" choices a scan asks for. Backends name their sources
// freely; the words "ADF", "Feeder" and "Duplex" are what the common ones share.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/scanner/ScannerTypes.h"

bool IsFeederSourceName(const QString& name);
bool IsDuplexSourceName(const QString& name);

// The choice for the settings' source and duplex; empty to leave the device's own (automatic
// without duplex, or a device that offers nothing that fits). Duplex asks for a feeder that
// reads both sides, else for a feeder that reads one.
QString ChooseSaneSource(const QStringList& choices, int source, bool duplex);
