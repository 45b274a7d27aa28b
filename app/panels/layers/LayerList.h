// The optional-content groups (layers) of an engine document, as the Layer panel lists them,
// and the switch that shows or hides one in what the engine draws from then on. The file is
// not changed.
#pragma once

#include <QString>

#include <vector>

class IPDF_Document;

struct LayerEntry {
    QString name;
    bool visible = true;
};

// In the order of the document's default configuration; empty without a document or layers.
std::vector<LayerEntry> ReadLayers(IPDF_Document* document);
// False for an index out of range.
bool SetLayerVisible(IPDF_Document* document, int index, bool visible);
