/*
 * Two filters from standard input to standard output, one inflating a gzip stream and one
 * producing it. Both turn down arguments first, then read the whole input, pass it to the same
 * codec and write a result only if its ok flag is set. The two accessors at the end hand out
 * function-local statics, so the references they return outlive the call.
 */
#include <istream>
#include <ostream>
#include <string>

#include "tools/ludo-wire/WireCommand.h"
#include "wire/CompressAndDecomperassion.h"

namespace {

// Names just the first surplus argument. The callers turn false into exit status 2 before they
// read any input.
bool NoArguments(std::string_view name, std::span<const std::string_view> args, std::ostream& err) {
    if (args.empty()) {
        return true;
    }
    err << "ludo-wire " << name << ": unexpected argument '" << args[0] << "'\n";
    return false;
}

int Gunzip(std::span<const std::string_view> args, std::istream& in, std::ostream& out, std::ostream& err) {
    if (!NoArguments("gunzip", args, err)) {
        return 2;
    }
    CompressAndDecomperassion::Decompressed text = CompressAndDecomperassion::Decompress(ReadAll(in));
    if (!text.ok) {
        err << "ludo-wire gunzip: " << text.error << '\n';
        return 1;
    }
    out << text.text;
    return 0;
}

int Gzip(std::span<const std::string_view> args, std::istream& in, std::ostream& out, std::ostream& err) {
    if (!NoArguments("gzip", args, err)) {
        return 2;
    }
    CompressAndDecomperassion::Compressed body = CompressAndDecomperassion::Compress(ReadAll(in));
    if (!body.ok) {
        err << "ludo-wire gzip: " << body.error << '\n';
        return 1;
    }
    // Written by pointer and length, since packed bytes can contain zeros, which would end the
    // output early if they were streamed as a C string.
    out.write(reinterpret_cast<const char*>(body.bytes.data()),
              static_cast<std::streamsize>(body.bytes.size()));
    return 0;
}

}  // namespace

const WireCommand& GunzipCommand() {
    static const WireCommand command{
        "gunzip", "inflate a broker body to its UTF-8 text",
        "usage: ludo-wire gunzip < body.gz > message.json\n\n"
        "Inflates one gzip stream from standard input as the client does with a broker body: invalid\n"
        "UTF-8 comes out as U+FFFD, and content over 16 MiB or a body that is not gzip is an error\n"
        "(exit status 1).\n",
        &Gunzip};
    return command;
}

const WireCommand& GzipCommand() {
    static const WireCommand command{
        "gzip", "pack a text as the client packs a request",
        "usage: ludo-wire gzip < request.json > body.gz\n\n"
        "Writes standard input as one gzip stream at the default level, as the client packs every\n"
        "request it publishes (invalid UTF-8 is replaced by U+FFFD first).\n",
        &Gzip};
    return command;
}
