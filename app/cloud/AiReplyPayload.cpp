/*
 * Copies the service's JSON answer into an AiReplyPayload, checking the type of optional parts
 * before use so that an absent part leaves its field alone. Kind and content are overwritten,
 * while pages and nodes are appended. Key points and then the tree's root label can fill in the
 * content, so their order matters.
 */
#include "cloud/AiReplyPayload.h"

#include "cloud/JsonReply.h"

namespace cloud {

namespace {

void CopyFlag(const Json::Value& payload, const char* name, bool& flag) {
    if (payload[name].isBool())
        flag = payload[name].asBool();
}

// The array "a", 3, "b" gives two lines, "- a" and "- b", with no newline at the end.
QString KeyPointList(const Json::Value& points) {
    QString list;
    for (const Json::Value& point : points)
        if (point.isString())
            list += QStringLiteral("- ") + QString::fromStdString(point.asString()) + u'\n';
    while (list.endsWith(u'\n'))
        list.chop(1);
    return list;
}

}  // namespace

std::vector<int> SourcePagesOf(const Json::Value& sources) {
    std::vector<int> pages;
    if (!sources.isArray())
        return pages;
    for (const Json::Value& source : sources)
        if (source.isObject() && source["page"].isInt())
            pages.push_back(source["page"].asInt());
    return pages;
}

void ParseAiReplyPayload(const Json::Value& assistant, AiReplyPayload& payload) {
    if (!assistant.isObject())
        return;
    payload.kind = JsonWide(assistant, "kind");
    payload.content = JsonWide(assistant, "content");
    const Json::Value& extras = assistant["payload"];
    if (!extras.isObject())
        return;
    const std::vector<int> pages = SourcePagesOf(extras["sources"]);
    payload.sourcePages.insert(payload.sourcePages.end(), pages.begin(), pages.end());
    CopyFlag(extras, "byok", payload.byok);
    CopyFlag(extras, "unverifiable", payload.unverifiable);
    CopyFlag(extras, "excerpt", payload.excerpt);
    // Only the presence of the object counts; its members are not read.
    if (extras["trimmed"].isObject())
        payload.trimmed = true;
    if (extras["key_points"].isArray()) {
        const QString list = KeyPointList(extras["key_points"]);
        // Key points follow existing text on a new line, or become the whole content when there is
        // none.
        if (!list.isEmpty())
            payload.content = payload.content.isEmpty() ? list : payload.content + u'\n' + list;
    }
    const Json::Value& tree = extras["tree"];
    if (!tree.isObject())
        return;
    payload.root = JsonWide(tree, "root");
    // Runs after the key points, so the root label stands in only when neither text nor points
    // were given.
    if (payload.content.isEmpty())
        payload.content = payload.root;
    if (!tree["nodes"].isArray())
        return;
    for (const Json::Value& node : tree["nodes"])
        payload.nodes.push_back({JsonWide(node, "id"), JsonWide(node, "label"), JsonWide(node, "parent")});
}

}  // namespace cloud
