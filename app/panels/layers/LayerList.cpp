/*
 * Reads an engine document's layers into plain entries and switches one by its index, which is its
 * position in that list.
 */
#include "panels/layers/LayerList.h"

#include <QByteArray>

#include "pdsdk_document_queries.h"

std::vector<LayerEntry> ReadLayers(IPDF_Document* document) {
    std::vector<LayerEntry> layers;
    const int count = document ? PDSDK_CountLayers(document) : 0;
    for (int index = 0; index < count; ++index) {
        // The call without a buffer yields the name's length; one byte is added for the
        // terminator.
        QByteArray name(PDSDK_GetLayerName(document, index, nullptr, 0) + 1, '\0');
        PDSDK_GetLayerName(document, index, name.data(), static_cast<int>(name.size()));
        layers.push_back({QString::fromUtf8(name.constData()), PDSDK_IsLayerVisible(document, index) == 1});
    }
    return layers;
}

bool SetLayerVisible(IPDF_Document* document, int index, bool visible) {
    return document && PDSDK_SetLayerVisible(document, index, visible ? 1 : 0) == 1;
}
