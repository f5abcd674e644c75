#pragma once

namespace ludo::devserver {

// The pace of a table, in seconds of game time: long enough for people and the client's animations,
// all of them shortened together by --speed.
struct TableTiming {
    // How long a new table waits for its players to ask for it before the count-down starts anyway.
    double joinWait = 10;
    // The count-down of "WaitingForGame".
    double startCountDown = 10;
    // From "GameStart" to the first "DiceTurn".
    double firstTurnDelay = 2;
    // From "DiceRolled" to what follows, while the die is shown.
    double diceShow = 1;
    // From "TokenPlayed" to the next turn: the token's walk, 0.2 s a square, and a rest.
    double moveRest = 0.5;
    double movePerSquare = 0.2;
    // From a knock-out notice to the next turn.
    double knockOutPause = 1.5;
    // How long a client walks a token, in real seconds: a jump per square forward and a rest on the
    // last one, or one curve back to the yard for a token knocked back. A player is not asked to choose
    // a token before his own have come to rest, however fast the server runs: his board would light
    // them where they were.
    double walkPerSquare = 0.2;
    double walkRest = 0.4;
    double knockBackWalk = 2.0;
    // Real seconds a client takes from "GameStart" to show every token where the game starts it.
    double startShow = 2.0;
    // A bot's pause before each roll and each move.
    double botThinkMin = 1;
    double botThinkMax = 2.5;
    // Pools: how often waiting players are pinged, and how long a player may stay silent.
    double pingInterval = 10;
    double pongTimeout = 35;
    // How long a player may wait in a pool beyond the bots' wait before he is dropped.
    double poolGrace = 60;
};

}  // namespace ludo::devserver
