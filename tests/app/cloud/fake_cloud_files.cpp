/*
 * Plays a file service and its storage in memory. An upload takes three calls: the token request
 * names a key and a host, the storage's /upload keeps the bytes under that key, and save or update
 * copies them into a file record. The list, the links and removal work on the same records, and
 * downloads read the bytes from there. Handlers and setters share this state under one mutex, and
 * the handlers hold this, so the object must live as long as either service may call them.
 */
#include "fake_cloud_files.h"

#include <QCryptographicHash>

#include <json/reader.h>
#include <json/value.h>
#include <json/writer.h>

namespace pelcaro_test {

namespace {

std::string Write(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, value);
}

Reply JsonReply(const Json::Value& value, int status = 200) {
    Reply reply;
    reply.status = status;
    reply.body = Write(value);
    return reply;
}

Reply Refused() {
    Json::Value value;
    value["successful"] = false;
    value["error"] = "unauthorized";
    return JsonReply(value, 401);
}

std::string Md5(const std::string& bytes) {
    return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Md5).toHex().toStdString();
}

// Gives an empty string for a body that does not parse, a value that is no object, and a member
// that is absent or not a string. The object check must come before the lookup, because JsonCpp
// does not allow a name index on an array or a plain value.
std::string Member(const std::string& body, const char* name) {
    Json::Value value;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    if (!reader->parse(body.data(), body.data() + body.size(), &value, &errors) || !value.isObject())
        return {};
    return value[name].isString() ? value[name].asString() : std::string();
}

}  // namespace

// Calling StorageUploadUrl here relies on storage_ being declared, and so set, before policyHost_.
FakeCloudFiles::FakeCloudFiles(LoopbackService& service, LoopbackService& storage, std::string token)
    : service_(service), storage_(storage), token_(std::move(token)), policyHost_(StorageUploadUrl()) {
    // Compares the whole header with the token, so a "Bearer " prefix would be refused. Handlers
    // take a copy because this local ends with the constructor; token_ does not change afterwards
    // and is read without the lock.
    auto authorised = [this](const RecordedRequest& r) { return r.Header("Authorization") == token_; };

    service_.Handle("GET", "/api/file/page", [this, authorised](const RecordedRequest& r) {
        if (!authorised(r))
            return Refused();
        Json::Value reply;
        reply["successful"] = true;
        Json::Value& result = reply["data"]["result"];
        // Set explicitly so that an empty store is listed as [] and not as null.
        result = Json::Value(Json::arrayValue);
        std::lock_guard lock(mutex_);
        for (const auto& [id, file] : files_) {
            Json::Value entry;
            entry["id"] = id;
            entry["name"] = file.name;
            entry["md5"] = file.md5;
            entry["updateTime"] = file.updateTime;
            entry["size"] = std::to_string(file.bytes.size());
            result.append(entry);
        }
        return JsonReply(reply);
    });
    service_.Handle("GET", "/api/file/downloadUrl", [this, authorised](const RecordedRequest& r) {
        if (!authorised(r))
            return Refused();
        std::lock_guard lock(mutex_);
        Json::Value reply;
        const auto it = r.params.find("id");
        // An unknown or absent id is answered with status 200 and successful set to false, not
        // with an HTTP error.
        reply["successful"] = it != r.params.end() && files_.count(it->second) > 0;
        if (reply["successful"].asBool())
            reply["data"] = storage_.BaseUrl() + "/objects/" + it->second;
        return JsonReply(reply);
    });
    service_.Handle("POST", "/api/file/remove", [this, authorised](const RecordedRequest& r) {
        if (!authorised(r))
            return Refused();
        std::lock_guard lock(mutex_);
        Json::Value reply;
        const auto it = r.params.find("id");
        // erase returns how many records went, so removing the same id a second time reports
        // false.
        reply["successful"] = it != r.params.end() && files_.erase(it->second) > 0;
        return JsonReply(reply);
    });
    service_.Handle("POST", "/api/file/oss/v2/token", [this, authorised](const RecordedRequest& r) {
        if (!authorised(r))
            return Refused();
        Json::Value reply;
        reply["successful"] = true;
        Json::Value& data = reply["data"];
        for (const char* name : {"version", "policy", "signature", "credential", "ossDate", "token", "callback"})
            data[name] = std::string("v-") + name;
        // Two uploads of one file name share a key, and the later replaces the object. Records
        // saved earlier keep their bytes, as they hold a copy.
        data["key"] = "objects/" + Member(r.body, "fileName");
        std::lock_guard lock(mutex_);
        data["host"] = policyHost_;
        return JsonReply(reply);
    });
    storage_.Handle("POST", "/upload", [this](const RecordedRequest& r) {
        const auto key = r.formFields.find("key");
        const auto file = r.formFields.find("file");
        Json::Value reply;
        if (key == r.formFields.end() || file == r.formFields.end())
            return JsonReply(reply, 400);
        std::lock_guard lock(mutex_);
        objects_[key->second] = file->second;
        reply["object"] = key->second;
        Reply answer = JsonReply(reply);
        // The object is already stored when the wait begins; the delay holds back the answer
        // alone.
        answer.delay = uploadDelay_;
        return answer;
    });
    auto record = [this, authorised](const RecordedRequest& r, bool update) {
        if (!authorised(r))
            return Refused();
        std::lock_guard lock(mutex_);
        Json::Value reply;
        const auto object = objects_.find(Member(r.body, "objectKey"));
        // A save takes the next free number, an update the id from the body. The lock is held
        // until nextId_ has moved on, so two saves cannot get the same id.
        const std::string id = update ? Member(r.body, "id") : std::to_string(nextId_);
        // An update must name an existing record. Without that test files_[id] below would quietly
        // create one.
        reply["successful"] = object != objects_.end() && (!update || files_.count(id) > 0);
        if (!reply["successful"].asBool())
            return JsonReply(reply);
        File& file = files_[id];
        // An update keeps the record's name and its download route; its bytes, checksum and time
        // are replaced below.
        if (!update) {
            ++nextId_;
            file.name = Member(r.body, "name");
            ServeObject(id);
        }
        file.bytes = object->second;
        file.md5 = Md5(file.bytes);
        // Saving id 1 leaves nextId_ at 2, so its time ends in 02; the remainder keeps this to one
        // digit.
        file.updateTime = "2026-12-13 10:00:0" + std::to_string(nextId_ % 10);
        reply["data"]["id"] = id;
        reply["data"]["updateTime"] = file.updateTime;
        return JsonReply(reply);
    };
    service_.Handle("POST", "/api/file/save", [record](const RecordedRequest& r) { return record(r, false); });
    service_.Handle("POST", "/api/file/update", [record](const RecordedRequest& r) { return record(r, true); });
}

void FakeCloudFiles::SetAccount(std::string email, std::string password) {
    {
        std::lock_guard lock(mutex_);
        email_ = std::move(email);
        password_ = std::move(password);
    }
    service_.Handle("POST", "/api/v1/auth/session", [this](const RecordedRequest& r) {
        std::lock_guard lock(mutex_);
        // Member gives an empty string for a missing field, so without the first test a blank
        // sign-in would match an account with an empty address.
        if (email_.empty() || Member(r.body, "email") != email_ || Member(r.body, "password") != password_) {
            Json::Value value;
            value["error"] = "invalid_credentials";
            return JsonReply(value, 401);
        }
        Json::Value value;
        value["token"] = token_;
        return JsonReply(value);
    });
}

std::string FakeCloudFiles::AddFile(const std::string& name, const std::string& bytes) {
    std::lock_guard lock(mutex_);
    const std::string id = std::to_string(nextId_++);
    files_[id] = File{name, bytes, Md5(bytes), "2026-12-01 09:30:00"};
    ServeObject(id);
    return id;
}

void FakeCloudFiles::ServeObject(const std::string& id) {
    // Captures the id and not the bytes, so a download after an update gets the new contents and
    // one after a removal gets 404.
    storage_.Handle("GET", "/objects/" + id, [this, id](const RecordedRequest&) {
        std::lock_guard lock(mutex_);
        const auto file = files_.find(id);
        if (file == files_.end())
            return Reply{404, "text/plain", "Not Found"};
        return Reply{200, "application/octet-stream", file->second.bytes};
    });
}

// Returns a copy, which the caller can walk without the lock while handlers go on changing the
// records.
std::map<std::string, FakeCloudFiles::File> FakeCloudFiles::Files() const {
    std::lock_guard lock(mutex_);
    return files_;
}

void FakeCloudFiles::SetUploadDelay(std::chrono::milliseconds delay) {
    std::lock_guard lock(mutex_);
    uploadDelay_ = delay;
}

std::string FakeCloudFiles::StorageUploadUrl() const { return storage_.BaseUrl() + "/upload"; }

void FakeCloudFiles::SetPolicyHost(std::string url) {
    std::lock_guard lock(mutex_);
    policyHost_ = std::move(url);
}

}  // namespace pelcaro_test
