#include "devserver/BrokerAuthApi.h"

#include <map>
#include <string>

#include "platform/codec/Uri.h"

namespace ludo::devserver {
namespace {

using Fields = std::map<std::string, std::string, std::less<>>;

// The first value of every field of a form-encoded body.
Fields FormFields(const std::string& body) {
    Uri form;
    form.query = body;
    Fields fields;
    for (auto& [name, value] : form.QueryPairs()) {
        fields.emplace(std::move(name), std::move(value));
    }
    return fields;
}

std::string_view Field(const Fields& fields, std::string_view name) {
    auto found = fields.find(name);
    return found == fields.end() ? std::string_view() : std::string_view(found->second);
}

}  // namespace

HttpListenerResponse BrokerAuthApi::Handle(const HttpListenerRequest& request) const {
    const std::string_view path = request.Path();
    const bool known =
        path == "/auth/user" || path == "/auth/vhost" || path == "/auth/resource" || path == "/auth/topic";
    if (!known) {
        return HttpListenerResponse::Text(404, "deny");
    }
    if (request.method != "POST") {
        return HttpListenerResponse::Text(405, "deny");
    }
    const Fields fields = FormFields(request.body);
    auto field = [&](std::string_view name) { return Field(fields, name); };
    auto allowed = loop_.Call([&] {
        if (path == "/auth/user") {
            return permissions_.User(field("username"), field("password"));
        }
        if (path == "/auth/vhost") {
            return permissions_.Vhost(field("username"), field("vhost"));
        }
        if (path == "/auth/resource") {
            return permissions_.Resource(field("username"), field("vhost"), field("resource"), field("name"),
                                         field("permission"));
        }
        return field("resource") == "topic" &&
               permissions_.Topic(field("username"), field("vhost"), field("name"), field("permission"),
                                  field("routing_key"));
    });
    // A server on its way down lets nobody in.
    return HttpListenerResponse::Text(200, allowed.value_or(false) ? "allow" : "deny");
}

}  // namespace ludo::devserver
