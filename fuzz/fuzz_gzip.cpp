// The body codec: the gzip inflater and deflater, and the message codec on top of them.
//
// Input: a body as the broker might deliver it. It is inflated, with the default cap and with caps at
// the content's own size and one byte below it (the same content, then an error); decoded as a message
// text (valid UTF-8 whatever the bytes); and, as a text to send, compressed and inflated back.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "platform/codec/Gzip.h"
#include "platform/codec/Utf8.h"
#include "wire/CompressAndDecomperassion.h"

namespace {

using ludo::Gzip;
using ludo::Utf8;

[[noreturn]] void Fail(const char* what, std::size_t a = 0, std::size_t b = 0) {
    std::fprintf(stderr, "%s (%zu, %zu)\n", what, a, b);
    std::abort();
}

void CheckInflate(std::span<const std::uint8_t> body) {
    const Gzip::Inflated inflated = Gzip::Inflate(body);
    if (!inflated.ok) {
        if (!inflated.data.empty() || inflated.error.empty()) {
            Fail("a failed inflation leaves content or no error", inflated.data.size());
        }
        return;
    }
    if (inflated.data.size() > Gzip::kMaxInflatedSize) {
        Fail("the content is over the cap", inflated.data.size());
    }
    if (inflated.data.capacity() < inflated.data.size() + 64) {
        Fail("the content lacks the spare room the reader uses", inflated.data.size(),
             inflated.data.capacity());
    }
    const Gzip::Inflated exact = Gzip::Inflate(body, inflated.data.size());
    if (!exact.ok || exact.data != inflated.data) {
        Fail("a cap of the content's own size does not give the same content", inflated.data.size());
    }
    if (!inflated.data.empty()) {
        const Gzip::Inflated under = Gzip::Inflate(body, inflated.data.size() - 1);
        if (under.ok || !under.data.empty()) {
            Fail("a cap below the content's size lets it through", inflated.data.size());
        }
    }

    const CompressAndDecomperassion::Decompressed text = CompressAndDecomperassion::Decompress(body);
    if (!text.ok) {
        Fail("the message codec rejects a body that inflates");
    }
    if (!Utf8::IsValid(text.text) || text.text != Utf8::Repair(inflated.data)) {
        Fail("the message text is not the repaired content", text.text.size(), inflated.data.size());
    }
}

// Whatever the client sends comes back as the same text, repaired where it was not UTF-8.
void CheckCompress(std::string_view text) {
    const CompressAndDecomperassion::Compressed body = CompressAndDecomperassion::Compress(text);
    if (!body.ok) {
        Fail("a text does not compress", text.size());
    }
    const CompressAndDecomperassion::Decompressed back = CompressAndDecomperassion::Decompress(body.bytes);
    if (!back.ok || back.text != Utf8::Repair(text)) {
        Fail("a compressed text does not come back as sent", text.size(), back.text.size());
    }
}

// Every level gives a stream that inflates to exactly the bytes given.
void CheckDeflate(std::span<const std::uint8_t> bytes) {
    const int level = static_cast<int>(bytes.size() % 13);
    const Gzip::Deflated deflated = Gzip::Deflate(bytes, level);
    if (!deflated.ok) {
        Fail("the bytes do not deflate", bytes.size(), static_cast<std::size_t>(level));
    }
    const Gzip::Inflated back = Gzip::Inflate(deflated.bytes);
    if (!back.ok || std::string_view(back.data) !=
                        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())) {
        Fail("deflated bytes do not inflate to themselves", bytes.size(), static_cast<std::size_t>(level));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> body(data, size);
    CheckInflate(body);
    CheckCompress(std::string_view(reinterpret_cast<const char*>(data), size));
    CheckDeflate(body);
    return 0;
}
