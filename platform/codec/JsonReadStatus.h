#pragma once

#include <string>
#include <vector>

namespace ludo {

// The outcome of reading one JSON text into a record.
//
// `error` is set when the text could not be read at all: it is not JSON, its top level is not an object,
// it is not valid UTF-8, it has content after the object, or it breaks a limit (size, nesting depth,
// elements of one list). No record comes out of such a read.
//
// `issues` lists members that were present but could not be taken over: a member of the wrong JSON type,
// an integer outside its field's range, a fraction for an integer field. Such a member keeps its
// default and the rest of the record is read as usual, so the record stays usable; a caller that wants
// all-or-nothing treats a non-empty list as a failure. Each issue names the member's path, as in
// "responsePacket.tableModel.chairs[1].index: expected an integer, got a string".
struct JsonReadStatus {
    std::string error;
    std::vector<std::string> issues;

    bool ok() const { return error.empty(); }
    bool clean() const { return error.empty() && issues.empty(); }
};

}  // namespace ludo
