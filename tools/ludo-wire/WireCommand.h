#pragma once

#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "wire/GameManagerRecords.h"

// One subcommand of ludo-wire. Each lives in a file of its own and is listed in main.cpp; adding one is
// a new file and one line there.
struct WireCommand {
    std::string_view name;
    std::string_view summary;
    // The full help text, printed by "ludo-wire NAME --help".
    std::string_view help;
    // Exit status: 0 done, 1 the input could not be handled, 2 wrong usage.
    int (*run)(std::span<const std::string_view> args, std::istream& in, std::ostream& out,
               std::ostream& err);
};

const WireCommand& ParseCommand();
const WireCommand& GunzipCommand();
const WireCommand& GzipCommand();
const WireCommand& ListenCommand();
const WireCommand& SendCommand();
const WireCommand& IntakeCommand();
const WireCommand& VerifyDiceCommand();
const WireCommand& BoardCommand();

// The whole of a stream, bytes as they come.
std::string ReadAll(std::istream& in);

// The launch record (the JSON of GameManager::GameInfo_Response) in `file`, or null with the reason
// written to `err` after "ludo-wire COMMAND: ". The record carries credentials, so nothing of its
// content is ever printed.
std::shared_ptr<GameManagerRecords::GameInfo_Response> ReadLaunchRecord(std::string_view command,
                                                                        const std::string& file,
                                                                        std::ostream& err);
