#pragma once

#include <string>
#include <utility>
#include <vector>

// Whether the board a client drew shows the server's table. The client's trace holds both: "dump" lines
// with every object and where it hangs in the tree, and "message" lines with the table as the server sent
// it. A token stands where the server says when its object hangs under the spot of its position: its yard
// spot, a ring square, a square of its home column or its seat's finish.
//
// The board turns the table so that the local player's chair is seat 0: seat s shows chair (s + k) % 4,
// where k is the local player's chair, and a position counts from that seat's start square.
class BoardMatch {
  public:
    struct Verdict {
        bool matches = false;
        // What matched, or the first token that did not and where it was.
        std::string detail;
    };

    explicit BoardMatch(std::string localPlayerId) : localPlayerId_(std::move(localPlayerId)) {}

    // The last dump of a trace (its lines in order) against the last game message before it that carries
    // the tokens.
    Verdict LastDump(const std::vector<std::string>& traceLines) const;
    // One dump line against one message line, both as the trace writes them.
    Verdict Compare(const std::string& dumpLine, const std::string& messageLine) const;

    // The path, below the squares' parent, of the spot a token of board seat `seat` hangs under at the
    // server position `position`: "Seat0Yard/final_Path2", "Ring17", "Seat1Home53", "Seat3Finish".
    static std::string SpotOf(int seat, int token, int position);

  private:
    std::string localPlayerId_;
};
