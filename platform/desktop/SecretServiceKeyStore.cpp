/*
 * Fetches a named key from the secret service, or creates a random one and stores it there.
 * LoadOrCreateKey first asks the session bus whether the service is reachable, then runs a lookup
 * and, if that finds nothing, a store. Both are asynchronous libsecret calls turned into blocking
 * ones by BoundedCall, with results passed through small structs on the stack. A key is returned
 * only once the service has it.
 */
#include "platform/desktop/SecretServiceKeyStore.h"

#include <libsecret/secret.h>
#include <openssl/rand.h>

#include "platform/codec/Base64.h"
#include "platform/desktop/SessionBus.h"

namespace ludo {
namespace {

// The schema is static, so the pointer stays valid for as long as a call may use it. The entry
// with the null name ends the attribute list.
const SecretSchema* KeySchema() {
    static const SecretSchema schema = {
        "org.ludo.client.Key",
        SECRET_SCHEMA_NONE,
        {{"name", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr};
    return &schema;
}

// A private main context for one asynchronous libsecret call, with a timer that cancels the call when
// the timeout passes. The call's callback always runs (with a cancellation error at worst), so Wait
// returns with nothing left pending on the context.
class BoundedCall {
  public:
    explicit BoundedCall(std::chrono::milliseconds timeout)
        : context_(g_main_context_new()), cancellable_(g_cancellable_new()) {
        // An asynchronous GIO call delivers its callback to the context that is thread-default
        // when the call starts, so the context is pushed before the libsecret call is made. Other
        // sources of the program do not run while Wait iterates this one.
        g_main_context_push_thread_default(context_);
        timer_ = g_timeout_source_new(static_cast<guint>(timeout.count()));
        g_source_set_callback(
            timer_,
            [](gpointer data) -> gboolean {
                g_cancellable_cancel(static_cast<GCancellable*>(data));
                return G_SOURCE_REMOVE;
            },
            cancellable_, nullptr);
        // The timer sits on the private context too, so it fires only while Wait iterates.
        g_source_attach(timer_, context_);
    }
    ~BoundedCall() {
        // Destroying the timer is harmless if it has already fired, because the reference held
        // here keeps the source alive until the unref. The context must be popped on the thread
        // that pushed it, so the object has to be made and destroyed on one thread.
        g_source_destroy(timer_);
        g_source_unref(timer_);
        g_object_unref(cancellable_);
        g_main_context_pop_thread_default(context_);
        g_main_context_unref(context_);
    }
    BoundedCall(const BoundedCall&) = delete;
    BoundedCall& operator=(const BoundedCall&) = delete;

    GCancellable* Cancellable() const { return cancellable_; }
    // The flag is taken by reference so that the loop sees the callback set it; a copy would never
    // change. The callback runs inside the iteration on this same thread, so no lock is needed.
    void Wait(const bool& done) {
        while (!done) {
            // TRUE blocks until a source is ready instead of spinning; the timer makes sure that
            // something wakes it.
            g_main_context_iteration(context_, TRUE);
        }
    }

  private:
    GMainContext* context_;
    GCancellable* cancellable_;
    GSource* timer_ = nullptr;
};

// The callback writes here through a raw pointer, so the struct must outlive the wait. A null
// password without an error means that no key is stored under the name.
struct LookupCall {
    bool done = false;
    gchar* password = nullptr;
    GError* error = nullptr;
};

struct StoreCall {
    bool done = false;
    gboolean stored = FALSE;
    GError* error = nullptr;
};

constexpr const char* kServiceName = "org.freedesktop.secrets";

// Whether the bus has the secret service or can start it. libsecret's own lookup of a missing service
// ends in an error only after the bus refused to start it, and leaves a few of GIO's objects behind.
bool ServiceReachable(std::chrono::milliseconds timeout, std::string* error) {
    SessionBus bus(timeout);
    GVariant* owned = bus.Call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                               "NameHasOwner", g_variant_new("(s)", kServiceName), "(b)", error);
    if (owned == nullptr) {
        return false;
    }
    gboolean hasOwner = FALSE;
    // The reply type "(b)" was asked for in the call, so unpacking with the same format fits.
    g_variant_get(owned, "(b)", &hasOwner);
    g_variant_unref(owned);
    if (hasOwner) {
        return true;
    }
    // A service that is not running may still be started by the bus on demand, so having no owner
    // is not yet a refusal.
    GVariant* names = bus.Call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                               "ListActivatableNames", nullptr, "(as)", error);
    if (names == nullptr) {
        return false;
    }
    bool activatable = false;
    GVariantIter* iter = nullptr;
    const gchar* name = nullptr;
    g_variant_get(names, "(as)", &iter);
    // "&s" lends a pointer into the reply instead of copying, so the names are compared before the
    // reply is released.
    while (g_variant_iter_next(iter, "&s", &name)) {
        activatable = activatable || g_strcmp0(name, kServiceName) == 0;
    }
    g_variant_iter_free(iter);
    g_variant_unref(names);
    if (!activatable && error != nullptr) {
        *error = "no secret service on the session bus";
    }
    return activatable;
}

// Takes over the error and frees it, so the caller must not use it afterwards.
std::string ErrorText(const char* what, GError* error) {
    std::string text = what;
    if (error != nullptr) {
        text += std::string(": ") + error->message;
        g_error_free(error);
    }
    return text;
}

}  // namespace

SecretServiceKeyStore::SecretServiceKeyStore(std::chrono::milliseconds timeout) : timeout_(timeout) {}

KeyStore::Result SecretServiceKeyStore::LoadOrCreateKey(const std::string& name) {
    // Without a session bus there is nobody to ask, and no refusal to wait for.
    if (!SessionBus::Configured()) {
        return {false, {}, "no session bus"};
    }
    if (std::string why; !ServiceReachable(timeout_, &why)) {
        return {false, {}, why};
    }
    LookupCall lookup;
    {
        BoundedCall call(timeout_);
        secret_password_lookup(
            KeySchema(), call.Cancellable(),
            [](GObject*, GAsyncResult* result, gpointer data) {
                auto* pending = static_cast<LookupCall*>(data);
                pending->password = secret_password_lookup_finish(result, &pending->error);
                pending->done = true;
            },
            &lookup, "name", name.c_str(), nullptr);
        // Returns only after the callback has run, so the lookup struct is no longer referenced
        // when this block ends.
        call.Wait(lookup.done);
    }
    // A failed lookup does not go on to the store: a key may exist that could not be read, and a
    // new one would take its place.
    if (lookup.error != nullptr) {
        return {false, {}, ErrorText("the secret service did not answer", lookup.error)};
    }
    if (lookup.password != nullptr) {
        const Base64::Decoded decoded = Base64::Decode(lookup.password);
        // The text is decoded before it is freed; libsecret's own free function also wipes the
        // memory.
        secret_password_free(lookup.password);
        if (decoded.ok && decoded.bytes.size() == kKeySize) {
            return {true, decoded.bytes, {}};
        }
        // A stored key of the wrong form or length is reported and left in place, not replaced.
        return {false, {}, "the secret service holds a damaged key"};
    }

    std::vector<std::uint8_t> key(kKeySize);
    if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) {
        return {false, {}, "no random key"};
    }
    // libsecret passwords are zero-terminated texts, while a raw key may contain zero bytes, hence
    // Base64.
    const std::string encoded = Base64::Encode(std::span<const std::uint8_t>(key));
    // The label is only for display, for example "Ludo client key (main)" for the name "main"; the
    // lookup goes by the "name" attribute.
    const std::string label = "Ludo client key (" + name + ")";
    StoreCall store;
    {
        // This call gets a full time-out of its own; time spent on the lookup is not deducted.
        BoundedCall call(timeout_);
        secret_password_store(
            KeySchema(), SECRET_COLLECTION_DEFAULT, label.c_str(), encoded.c_str(), call.Cancellable(),
            [](GObject*, GAsyncResult* result, gpointer data) {
                auto* pending = static_cast<StoreCall*>(data);
                pending->stored = secret_password_store_finish(result, &pending->error);
                pending->done = true;
            },
            &store, "name", name.c_str(), nullptr);
        call.Wait(store.done);
    }
    if (!store.stored) {
        return {false, {}, ErrorText("the secret service did not keep the key", store.error)};
    }
    return {true, std::move(key), {}};
}

}  // namespace ludo
